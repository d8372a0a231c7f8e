/*
 * Reads WAV bytes into mono floats and builds the 44-byte header for 16-bit PCM output. ReadMono
 * loads the whole file and hands it to ParseMono, which walks the chunks first and only then
 * checks the format and mixes the channels. A failure leaves a message in the error text and
 * returns an empty Mono. Header numbers are put together byte by byte, lowest first, so the host's
 * byte order does not matter.
 */
#include "platform/audio/WavFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace platform {
namespace {

// Bytes 44 AC 00 00 give 0xAC44, which is 44100. Widening before the shift keeps the top byte out
// of a signed int's sign bit. The caller makes sure four bytes are there.
std::uint32_t Read32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}
std::uint16_t Read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void Put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatFloat = 3;
constexpr std::uint16_t FormatExtensible = 0xFFFE;

}  // namespace

WavFile::Mono WavFile::ReadMono(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot be read";
    return {};
  }
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) {
    error = "cannot be read";
    return {};
  }
  return ParseMono(bytes, error);
}

WavFile::Mono WavFile::ParseMono(std::span<const std::uint8_t> bytes, std::string& error) {
  // The last line decides by this text, so a message left from an earlier call must not survive.
  error.clear();
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "not a WAV file (no RIFF/WAVE header)";
    return {};
  }
  std::uint16_t format = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0;
  bool haveFormat = false;
  std::span<const std::uint8_t> data;
  bool haveData = false;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::uint8_t* chunk = bytes.data() + at;
    const std::uint32_t size = Read32(chunk + 4);
    // Compared by subtraction because adding a huge size could overflow; the loop condition keeps
    // the right side from going below zero.
    if (size > bytes.size() - at - 8) {
      error = fmt::format("truncated: the \"{}\" chunk claims {} bytes, {} remain",
                          std::string(reinterpret_cast<const char*>(chunk), 4), size, bytes.size() - at - 8);
      return {};
    }
    // Chunks may come in any order, others are skipped, and a repeated one replaces the earlier.
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16) {
        error = "the \"fmt \" chunk is too short";
        return {};
      }
      format = Read16(chunk + 8);
      channels = Read16(chunk + 10);
      rate = Read32(chunk + 12);
      bits = Read16(chunk + 22);
      // The extensible format keeps the real sample format in the first two bytes of its subformat
      // field, 24 bytes into the chunk body.
      if (format == FormatExtensible && size >= 40) format = Read16(chunk + 32);
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = bytes.subspan(at + 8, size);
      haveData = true;
    }
    at += 8 + size + (size & 1);  // chunks are padded to an even size
  }
  // Leftover bytes matter only while a needed chunk is missing. Adding 1 tolerates a single stray
  // byte, and a position just past the end when the last pad byte is absent.
  if (at + 1 < bytes.size() && (!haveFormat || !haveData)) {
    error = "truncated: a chunk header is cut short";
    return {};
  }
  if (!haveFormat || !haveData) {
    error = haveFormat ? "no \"data\" chunk" : "no \"fmt \" chunk";
    return {};
  }
  const bool pcm16 = format == FormatPcm && bits == 16;
  const bool float32 = format == FormatFloat && bits == 32;
  if (!pcm16 && !float32) {
    error = fmt::format("unsupported sample format {} with {} bits: use 16-bit PCM or 32-bit float", format, bits);
    return {};
  }
  if (channels == 0 || channels > 8) {
    error = fmt::format("unsupported channel count {}", channels);
    return {};
  }
  if (rate < 8000 || rate > 192000) {
    error = fmt::format("unsupported sample rate {}", rate);
    return {};
  }
  // Not zero after the checks above; 16-bit stereo gives 4.
  const std::size_t frameBytes = std::size_t{channels} * (bits / 8);
  if (data.size() % frameBytes != 0) {
    error = "the \"data\" chunk ends inside a sample frame";
    return {};
  }
  Mono mono;
  mono.sampleRate = static_cast<int>(rate);
  const std::size_t frames = data.size() / frameBytes;
  mono.samples.resize(frames);
  for (std::size_t f = 0; f < frames; ++f) {
    float sum = 0;
    for (std::size_t c = 0; c < channels; ++c) {
      const std::uint8_t* p = data.data() + f * frameBytes + c * (bits / 8);
      if (pcm16) {
        sum += static_cast<float>(static_cast<std::int16_t>(Read16(p))) / 32768.0f;
      } else {
        const std::uint32_t raw = Read32(p);
        float value;
        std::memcpy(&value, &raw, sizeof value);
        // A NaN or infinity counts as silence so it cannot spoil the average.
        sum += std::isfinite(value) ? value : 0.0f;
      }
    }
    // Left 0.5 and right -0.25 become 0.125.
    mono.samples[f] = std::clamp(sum / channels, -1.0f, 1.0f);
  }
  if (frames == 0) error = "holds no samples";
  return error.empty() ? mono : Mono{};
}

std::array<std::uint8_t, 44> WavFile::Header(std::uint32_t frames, int channels, int sampleRate) {
  std::array<std::uint8_t, 44> h{};
  // One second of 44.1 kHz stereo is 176400 bytes, making the RIFF size 176436. The caller keeps
  // the total within 32 bits.
  const std::uint32_t dataBytes = frames * static_cast<std::uint32_t>(channels) * 2;
  std::memcpy(h.data(), "RIFF", 4);
  Put32(h.data() + 4, 36 + dataBytes);
  std::memcpy(h.data() + 8, "WAVEfmt ", 8);
  Put32(h.data() + 16, 16);
  Put16(h.data() + 20, FormatPcm);
  Put16(h.data() + 22, static_cast<std::uint16_t>(channels));
  Put32(h.data() + 24, static_cast<std::uint32_t>(sampleRate));
  Put32(h.data() + 28, static_cast<std::uint32_t>(sampleRate * channels * 2));
  Put16(h.data() + 32, static_cast<std::uint16_t>(channels * 2));
  Put16(h.data() + 34, 16);
  std::memcpy(h.data() + 36, "data", 4);
  Put32(h.data() + 40, dataBytes);
  return h;
}

}  // namespace platform

#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace platform {

// RIFF WAVE files of 16-bit PCM (or 32-bit float) samples.
class WavFile {
 public:
  struct Mono {
    std::vector<float> samples;  // channels averaged, -1..1
    int sampleRate = 0;
  };
  // The file's samples mixed down to mono. An unreadable, truncated or unsupported file gives
  // an error message (empty on success) saying what is wrong.
  static Mono ReadMono(const std::filesystem::path& file, std::string& error);
  static Mono ParseMono(std::span<const std::uint8_t> bytes, std::string& error);

  // A 16-bit PCM header for `frames` frames of `channels` interleaved channels.
  static std::array<std::uint8_t, 44> Header(std::uint32_t frames, int channels, int sampleRate);
};

}  // namespace platform

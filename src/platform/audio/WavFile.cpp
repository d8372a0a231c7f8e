#include "platform/audio/WavFile.h"

namespace platform {

WavFile::Mono WavFile::ReadMono(const std::filesystem::path&, std::string& error) {
  error = "not yet";
  return {};
}
WavFile::Mono WavFile::ParseMono(std::span<const std::uint8_t>, std::string& error) {
  error = "not yet";
  return {};
}
std::array<std::uint8_t, 44> WavFile::Header(std::uint32_t, int, int) { return {}; }

}  // namespace platform

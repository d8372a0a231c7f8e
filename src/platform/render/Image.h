#pragma once

#include "platform/render/RenderBackend.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A picture read from a file into plain RGBA pixels (rows top to bottom), for checks of
// screenshots and other files the game writes.
struct Image {
  PixelSize size;
  std::vector<Rgba8> pixels;

  // Null with the reason in error when the file cannot be read as a picture.
  static std::optional<Image> Load(const std::filesystem::path& file, std::string& error);
  Rgba8 At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size.width) + static_cast<std::size_t>(x)];
  }
};

}  // namespace platform

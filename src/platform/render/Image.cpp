/*
 * Decodes a picture file through SDL_image, converts it to one fixed pixel layout and copies it
 * into a vector without row padding, freeing each surface once it is no longer needed.
 */
#include "platform/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

namespace platform {

std::optional<Image> Image::Load(const std::filesystem::path& file, std::string& error) {
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (!loaded) {
    error = "cannot read " + file.string() + ": " + IMG_GetError();
    return std::nullopt;
  }
  // RGBA32 names the byte order in memory on either endianness, so the loop below can read
  // channels at offsets 0 to 3.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    error = std::string("cannot convert ") + file.string() + ": " + SDL_GetError();
    return std::nullopt;
  }
  Image image;
  image.size = {rgba->w, rgba->h};
  image.pixels.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h));
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are stepped by pitch, in bytes, because SDL may pad a row beyond 4 * w.
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x)
      image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w) + static_cast<std::size_t>(x)] =
          Rgba8{row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]};
  }
  SDL_FreeSurface(rgba);
  return image;
}

}  // namespace platform

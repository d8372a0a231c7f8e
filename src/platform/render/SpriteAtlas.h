#pragma once

#include "platform/render/RenderBackend.h"
#include "platform/render/Sprite.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace platform {

struct SpriteAtlasOptions {
  float pixelsPerUnit = 100;  // SVG (or PNG) pixels per world unit: sets a sprite's own size
  float rasterScale = 1;      // output pixels per SVG pixel: raise it for large or high-DPI windows
  int maxPixels = 4096;       // longest side of a rasterised sprite
};

// The sprites: SVG (or PNG) files under the assets' sprite folder, rasterised once at load into
// textures of one backend. Sprites are found by name; a name that was never loaded is a load
// error that names the file it should have come from.
class SpriteAtlas {
 public:
  explicit SpriteAtlas(RenderBackend& backend, SpriteAtlasOptions options = {});
  ~SpriteAtlas();  // gives the textures back to the backend
  SpriteAtlas(const SpriteAtlas&) = delete;
  SpriteAtlas& operator=(const SpriteAtlas&) = delete;

  // Loads every .svg and .png below folder. Throws RenderError naming the first file that
  // cannot be read (nothing of that file is kept) or a name given by two files.
  void LoadFolder(const std::filesystem::path& folder);
  // Loads one file under a name (replacing a sprite of that name). Throws RenderError.
  const Sprite& Load(std::string name, const std::filesystem::path& file);

  const Sprite* Find(std::string_view name) const;  // null when not loaded
  // Throws RenderError: sprite "name" not found (no <folder>/name.svg or .png).
  const Sprite& Require(std::string_view name) const;
  std::size_t Count() const { return sprites.size(); }
  const SpriteAtlasOptions& Options() const { return options; }

 private:
  RenderBackend& backend;
  SpriteAtlasOptions options;
  std::filesystem::path folder;                        // the last folder loaded, for messages
  std::map<std::string, Sprite, std::less<>> sprites;  // nodes stay put: renderers keep pointers
};

}  // namespace platform

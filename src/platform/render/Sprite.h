#pragma once

#include "platform/Math.h"
#include "platform/render/RenderBackend.h"

#include <string>

namespace platform {

// One picture of the sprite atlas, rasterised once at load.
struct Sprite {
  std::string name;  // path under the sprite folder without extension, e.g. "press/base"
  TextureId texture = 0;
  PixelSize pixels;   // of the rasterised image
  Vector2 worldSize;  // the picture's own size in world units
};

}  // namespace platform

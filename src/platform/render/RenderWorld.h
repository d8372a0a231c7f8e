#pragma once

#include "platform/render/RenderBackend.h"
#include "platform/render/SortingLayers.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

class Camera;
class Drawable;
class Engine;
class Font;
class SpriteAtlas;
class SpriteMask;

// What one engine has to draw, and the scene-wide render settings: the live drawables, cameras
// and masks (each registers itself while enabled), the sorting layers, the fog switch, the
// screen size, and the sprites and font to draw with. It exists with or without a Renderer, so
// headless runs keep the same cameras and layout.
class RenderWorld {
 public:
  static RenderWorld& Of(Engine& engine);

  SortingLayers& Layers() { return layers; }
  const SortingLayers& Layers() const { return layers; }

  // The scene fog switch. Nothing draws fog; it is scene state that a camera may turn off
  // around its own rendering.
  bool Fog() const { return fog; }
  void SetFog(bool on) { fog = on; }

  // The content area in pixels (the window's, or the off-screen image's). Cameras take their
  // aspect from it. Until a renderer says otherwise it is the default window's, 540 x 960.
  PixelSize ScreenSize() const { return screenSize; }
  void SetScreenSize(PixelSize size);

  // Not owned; whoever loads them keeps them alive while the engine runs.
  SpriteAtlas* Sprites() const { return sprites; }
  void SetSprites(SpriteAtlas* atlas) { sprites = atlas; }
  Font* TextFont() const { return font; }
  void SetTextFont(Font* f) { font = f; }

  // ---- component side ----
  void Add(Drawable& drawable);
  void Remove(Drawable& drawable);
  void Add(Camera& camera);
  void Remove(Camera& camera);
  void Add(SpriteMask& mask);
  void Remove(SpriteMask& mask);

  std::span<Drawable* const> Drawables() const { return drawables; }
  std::span<Camera* const> Cameras() const { return cameras; }  // in the order they were enabled
  std::span<SpriteMask* const> Masks() const { return masks; }

 private:
  SortingLayers layers;
  bool fog = false;
  PixelSize screenSize{540, 960};
  SpriteAtlas* sprites = nullptr;
  Font* font = nullptr;
  std::vector<Drawable*> drawables;  // unordered: removal swaps the last one in
  std::vector<Camera*> cameras;
  std::vector<SpriteMask*> masks;
  std::uint64_t lastSerial = 0;
};

}  // namespace platform

#pragma once

#include "platform/render/RenderOverlay.h"

namespace platform {
class Font;
}

namespace app {

class Autoplay;

// The automatic player's graph over the game in the window, shown or hidden with a key.
class AutoplayOverlay final : public platform::RenderOverlay {
 public:
  // Both must outlive the overlay; font may be null (the graph is then drawn without texts).
  AutoplayOverlay(const Autoplay& autoplay, platform::Font* font) : autoplay(autoplay), font(font) {}

  void Toggle() { visible = !visible; }
  bool Visible() const { return visible; }
  void DrawOverlay(platform::RenderBackend& backend, const platform::PixelRect& content) override;

 private:
  const Autoplay& autoplay;
  platform::Font* font;
  bool visible = false;
};

}  // namespace app

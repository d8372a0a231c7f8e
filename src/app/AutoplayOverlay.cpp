#include "app/AutoplayOverlay.h"

#include "app/Autoplay.h"
#include "app/AutoplayGraph.h"

namespace app {

void AutoplayOverlay::DrawOverlay(platform::RenderBackend& backend, const platform::PixelRect& content) {
  if (!visible) return;
  // Across the middle of the portrait screen, leaving the top and the bottom list visible.
  const int margin = content.width / 25;
  const int height = content.height * 2 / 5;
  const platform::PixelRect panel{content.x + margin, content.y + (content.height - height) / 2,
                                  content.width - 2 * margin, height};
  AutoplayGraph::Draw(backend, font, panel, AutoplayGraph::Of(autoplay));
}

}  // namespace app

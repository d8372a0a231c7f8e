/*
 * Turns screen points into output pixels and hands quads and clips to the triangle batch. Begin
 * must come first, as it sets the scale and origin the other calls convert with; End flushes what
 * is still queued.
 */
#include "platform/ui/UiBatch.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

void UiBatch::Begin(RenderBackend& b, const PixelRect& area, Vector2 points) {
  content = area;
  scaleX = points.x > 0 ? static_cast<float>(area.width) / points.x : 1;
  scaleY = points.y > 0 ? static_cast<float>(area.height) / points.y : 1;
  originX = static_cast<float>(area.x);
  // Screen y runs up, output y down, so the origin is the bottom edge: for area y 20, height 400
  // and 200 points, screen y 200 gives 420 - 200 * 2 = 20.
  originY = static_cast<float>(area.y + area.height);
  batch.Begin(b);
  batch.ResetDrawCalls();
  SetClip(nullptr);
}

void UiBatch::End() { batch.Flush(); }

void UiBatch::AddQuad(TextureId texture, const Vector2 (&corners)[4], Rgba8 color, float u0, float v0, float u1,
                      float v1) {
  Vector2 p[4];
  for (int k = 0; k < 4; ++k) p[k] = ToOutput(corners[k]);
  batch.AddQuad(texture, p, color, u0, v0, u1, v1);
}

void UiBatch::SetClip(const Rect* screen) {
  PixelRect wanted = content;
  if (screen) {
    const Vector2 topLeft = ToOutput({screen->xMin, screen->yMax});
    const Vector2 bottomRight = ToOutput({screen->xMax, screen->yMin});
    const int x0 = std::max(static_cast<int>(std::lround(topLeft.x)), content.x);
    const int y0 = std::max(static_cast<int>(std::lround(topLeft.y)), content.y);
    const int x1 = std::min(static_cast<int>(std::lround(bottomRight.x)), content.x + content.width);
    const int y1 = std::min(static_cast<int>(std::lround(bottomRight.y)), content.y + content.height);
    // A rectangle wholly outside the content area gives x1 < x0; it becomes an empty clip, not a
    // negative size.
    wanted = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  }
  batch.SetClip(wanted);
}

}  // namespace platform::ui

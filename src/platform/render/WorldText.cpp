/*
 * Draws a translated string as one textured quad. Each draw derives a pixel size from the camera
 * and the pose, asks the font for an image and stores its size in local units, which the bounds
 * then reuse.
 */
#include "platform/render/WorldText.h"

#include "platform/Texts.h"
#include "platform/render/DrawContext.h"
#include "platform/render/Font.h"
#include "platform/render/RenderWorld.h"

#include <algorithm>
#include <cmath>

namespace platform {

void WorldText::SetText(std::string_view value) {
  if (text == value) return;
  text.assign(value);
  shown.Reset();
}

const std::string& WorldText::ShownText() const { return shown.Shown(Texts::Of(GetEngine()), text); }

Rect WorldText::LocalRect(Vector2 size) const {
  float left = -size.x / 2;
  if (alignment == TextAlignment::Left) left = 0;
  if (alignment == TextAlignment::Right) left = -size.x;
  return {left, -size.y / 2, left + size.x, size.y / 2};
}

Rect WorldText::WorldBounds() const { return BoundsOf(LocalRect(drawnSize)); }

void WorldText::Draw(DrawContext& context, const WorldPose& pose) {
  Font* font = context.World().TextFont();
  const std::string& shownText = ShownText();
  if (!font || shownText.empty() || color.a <= 0 || fontSize <= 0) return;
  const float scale = std::abs(pose.scale.y);
  // The absolute value keeps a mirrored object's size positive. With fontSize 0.5, scale 2 and 100
  // pixels per unit this gives 100 pixels.
  const int pixels = static_cast<int>(std::lround(fontSize * scale * context.PixelsPerUnit()));
  // Below half a pixel the size rounds to 0, which would be a divisor further down.
  if (pixels < 1) return;
  const TextImage image = font->Text(shownText, pixels);
  if (!image.texture) return;
  // The image is `pixels` per em; in local units an em is fontSize.
  const float unitsPerPixel = fontSize / static_cast<float>(pixels);
  // The object's scale stays out, since pose.Apply adds it: a 250 pixel wide image at 0.005 units
  // per pixel is 1.25 wide.
  drawnSize = {static_cast<float>(image.size.width) * unitsPerPixel,
               static_cast<float>(image.size.height) * unitsPerPixel};
  const Rect r = LocalRect(drawnSize);
  const Vector3 corners[4] = {pose.Apply({r.xMin, r.yMin, 0}), pose.Apply({r.xMax, r.yMin, 0}),
                              pose.Apply({r.xMax, r.yMax, 0}), pose.Apply({r.xMin, r.yMax, 0})};
  context.AddQuad(image.texture, corners, Rgba8::From(color));
}

}  // namespace platform

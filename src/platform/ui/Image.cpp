/*
 * Finds an image's sprite by name and turns the image into triangles. GetSprite caches the atlas
 * lookup that sizing, batching and drawing share, and changing a name drops that cache. Populate
 * fits the rectangle to the sprite's shape if asked, then adds one quad for a simple,
 * straight-filled or full image; a partial radial fill goes to PopulateRadial, which builds a fan
 * around the centre.
 */
#include "platform/ui/Image.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/data/DataIssues.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBatch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::ui {

namespace {

// Texture coordinates of a local point of the rectangle: u across from the left, v down from
// the top.
struct UvMap {
  platform::Rect r;
  float U(float x) const { return r.Width() > 0 ? (x - r.xMin) / r.Width() : 0; }
  // Local y grows upwards and v downwards, so yMax maps to 0.
  float V(float y) const { return r.Height() > 0 ? (r.yMax - y) / r.Height() : 0; }
};

}  // namespace

void Image::Validate(DataIssues& issues) const {
  if (!(fillAmount >= 0 && fillAmount <= 1)) issues.Add("fillAmount", "must lie in 0..1");
  // The origin matters only to a filled image, and a radial fill may start at any edge.
  if (type != ImageType::Filled) return;
  const bool across = fillOrigin == FillOrigin::Left || fillOrigin == FillOrigin::Right;
  if (fillMethod == FillMethod::Horizontal && !across)
    issues.Add("fillOrigin", "a horizontal fill starts at Left or Right");
  if (fillMethod == FillMethod::Vertical && across) issues.Add("fillOrigin", "a vertical fill starts at Bottom or Top");
}

void Image::SetSprite(std::string_view name) {
  if (sprite == name) return;
  sprite.assign(name);
  resolved = nullptr;
  // A new name may log its own error once.
  warnedMissing = false;
  Remeasured();
}

void Image::SetOverrideSprite(std::string_view name) {
  if (overrideSprite == name) return;
  overrideSprite.assign(name);
  resolved = nullptr;
  warnedMissing = false;
  Remeasured();
}

const Sprite* Image::GetSprite() const {
  // The name is compared each time so a field written directly (loader, template copy) is seen.
  const std::string& name = Shown();
  if (resolved && resolved->name == name) return resolved;
  resolved = nullptr;
  if (name.empty()) return nullptr;
  const SpriteAtlas* atlas = RenderWorld::Of(GetEngine()).Sprites();
  if (!atlas) return nullptr;  // headless: nothing is loaded, nothing is missing
  resolved = atlas->Find(name);
  // A failed lookup is tried again on the next call, but logged only once until a setter changes
  // the name.
  if (!resolved && !warnedMissing) {
    Log::Error("Image on \"{}\": no sprite \"{}\".", Object().Name(), name);
    warnedMissing = true;
  }
  return resolved;
}

Vector2 Image::SpriteSize() const {
  const Sprite* s = GetSprite();
  if (!s) return {};
  const Canvas* canvas = GetRectTransform().RootCanvas();
  // Without a root canvas 100 is used, so a sprite 0.64 world units wide measures 64.
  const float perUnit = canvas ? canvas->ReferencePixelsPerUnit() : 100.0f;
  return s->worldSize * perUnit;
}

void Image::SetNativeSize() {
  const Vector2 size = SpriteSize();
  if (size.x <= 0 || size.y <= 0) return;
  RectTransform& r = GetRectTransform();
  r.SetAnchorMax(r.AnchorMin());
  r.SetSizeDelta(size);
}

void Image::SetFillAmount(float value) { fillAmount = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }

std::optional<TextureId> Image::BatchTexture() const {
  const Sprite* s = GetSprite();
  return s ? s->texture : 0;
}

void Image::Populate(UiBatch& batch, const GraphicDraw& draw) {
  const Sprite* s = GetSprite();
  if (!Shown().empty() && !s) return;  // a missing picture draws nothing rather than a white block
  const TextureId texture = s ? s->texture : 0;
  platform::Rect r = draw.rect;
  if (preserveAspect && s && s->pixels.width > 0 && s->pixels.height > 0 && r.Width() > 0 && r.Height() > 0) {
    const float spriteRatio = static_cast<float>(s->pixels.width) / static_cast<float>(s->pixels.height);
    const float rectRatio = r.Width() / r.Height();
    const Vector2 pivot = GetRectTransform().Pivot();
    // A square sprite in a 200x100 rectangle gets width 100; pivot 0.5 moves xMin by 50, leaving
    // equal gaps, while pivot 0 keeps it at the left.
    if (rectRatio > spriteRatio) {
      const float width = r.Height() * spriteRatio;
      r.xMin += (r.Width() - width) * pivot.x;
      r.xMax = r.xMin + width;
    } else {
      const float height = r.Width() / spriteRatio;
      r.yMin += (r.Height() - height) * pivot.y;
      r.yMax = r.yMin + height;
    }
  }
  if (r.Width() <= 0 || r.Height() <= 0) return;
  const float amount = type == ImageType::Filled ? fillAmount : 1.0f;
  if (amount <= 0) return;
  // A full radial fill skips the fan and is drawn as the plain quad below.
  if (type == ImageType::Filled && amount < 1 && fillMethod == FillMethod::Radial360)
    return PopulateRadial(batch, draw, r, texture);

  // A simple picture, or the part of a straight fill that shows.
  platform::Rect part = r;
  if (type == ImageType::Filled && amount < 1) {
    // At amount 0.25 a 200 wide rectangle from 0 shows 150 to 200 from Right, or 0 to 50
    // otherwise.
    if (fillMethod == FillMethod::Horizontal) {
      if (fillOrigin == FillOrigin::Right)
        part.xMin = r.xMax - r.Width() * amount;
      else
        part.xMax = r.xMin + r.Width() * amount;
    } else {
      if (fillOrigin == FillOrigin::Top)
        part.yMin = r.yMax - r.Height() * amount;
      else
        part.yMax = r.yMin + r.Height() * amount;
    }
  }
  // Mapped over the whole rectangle, not the visible part, so a partial fill crops the picture
  // instead of squeezing it.
  const UvMap uv{r};
  const Vector2 corners[4] = {draw.toScreen.Apply({part.xMin, part.yMin}), draw.toScreen.Apply({part.xMax, part.yMin}),
                              draw.toScreen.Apply({part.xMax, part.yMax}), draw.toScreen.Apply({part.xMin, part.yMax})};
  batch.AddQuad(texture, corners, Rgba8::From(draw.color), uv.U(part.xMin), uv.V(part.yMax), uv.U(part.xMax),
                uv.V(part.yMin));
}

void Image::PopulateRadial(UiBatch& batch, const GraphicDraw& draw, const platform::Rect& r, TextureId texture) {
  // Angles in a square spanning the rectangle: the sweep meets the rectangle's corners at 45
  // degrees past each edge's middle, whatever the rectangle's shape.
  float start = -90;  // Bottom
  if (fillOrigin == FillOrigin::Right) start = 0;
  if (fillOrigin == FillOrigin::Top) start = 90;
  if (fillOrigin == FillOrigin::Left) start = 180;
  // With y pointing up, decreasing angles run clockwise.
  const float direction = fillClockwise ? -1.0f : 1.0f;
  const float sweep = fillAmount * 360;

  // Six at most: the start, four corners and the end.
  float offsets[6];
  int count = 0;
  offsets[count++] = 0;
  // Every start is the middle of an edge, so the corners lie at these offsets in both directions.
  // A sweep of 180 keeps 0, 45, 135 and 180: five vertices with the centre, and three triangles.
  for (float corner : {45.0f, 135.0f, 225.0f, 315.0f})
    if (corner < sweep) offsets[count++] = corner;
  offsets[count++] = sweep;

  const Vector2 centre = r.Center();
  const Vector2 half = r.Size() / 2;
  const UvMap uv{r};
  const Rgba8 color = Rgba8::From(draw.color);
  const UiBatch::Space space = batch.Reserve(texture, count + 1, (count - 1) * 3);
  const auto put = [&](int index, Vector2 local) {
    const Vector2 p = batch.ToOutput(draw.toScreen.Apply(local));
    space.vertices[index] = {p.x, p.y, color, uv.U(local.x), uv.V(local.y)};
  };
  put(0, centre);
  for (int k = 0; k < count; ++k) {
    const float radians = (start + direction * offsets[k]) * std::numbers::pi_v<float> / 180;
    const float dx = std::cos(radians), dy = std::sin(radians);
    // Stretches the direction until its longer side is 1, which puts it on the square's edge. At
    // 45 degrees 0.707 times 1.414 gives (1, 1), and half then scales that to the rectangle's
    // corner.
    const float reach = 1 / std::max(std::abs(dx), std::abs(dy));
    put(k + 1, {centre.x + dx * reach * half.x, centre.y + dy * reach * half.y});
  }
  // Each triangle joins the centre to two neighbouring rim points, with indices counted from
  // space.first.
  for (int k = 0; k + 1 < count; ++k) {
    int* triangle = space.indices + static_cast<std::ptrdiff_t>(k) * 3;
    triangle[0] = space.first;
    triangle[1] = space.first + k + 1;
    triangle[2] = space.first + k + 2;
  }
}

}  // namespace platform::ui

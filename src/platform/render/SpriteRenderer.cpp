/*
 * Draws a named atlas sprite as one tinted quad. Resolve looks the name up and keeps the pointer
 * for later calls; Draw needs it for the texture, and Size falls back on it when no size is set.
 * WorldBounds and Draw both take their extent from Size, so they agree.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/render/DrawContext.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteAtlas.h"

namespace platform {

void SpriteRenderer::SetSprite(std::string name) {
  sprite = std::move(name);
  resolved = nullptr;
  warnedMissing = false;
}

const Sprite* SpriteRenderer::Resolve() const {
  // The name is compared each time so a field written directly (loader, template copy) is seen.
  if (resolved && resolved->name == sprite) return resolved;
  resolved = nullptr;
  if (sprite.empty()) return nullptr;
  if (const SpriteAtlas* atlas = RenderWorld::Of(GetEngine()).Sprites()) resolved = atlas->Find(sprite);
  // A failed lookup is retried on each call but logged once, until SetSprite clears the flag;
  // having no atlas counts as a failure too.
  if (!resolved && !warnedMissing) {
    Log::Error("SpriteRenderer on \"{}\": no sprite \"{}\".", Object().Name(), sprite);
    warnedMissing = true;
  }
  return resolved;
}

Vector2 SpriteRenderer::Size() const {
  // One nonzero component is enough: {2, 0} stays {2, 0}, with no fallback to the sprite's height.
  if (size.x != 0 || size.y != 0) return size;
  const Sprite* s = Resolve();
  return s ? s->worldSize : Vector2{0, 0};
}

Rect SpriteRenderer::WorldBounds() const {
  const Vector2 s = Size();
  return BoundsOf(Rect::FromCenter({0, 0}, s));
}

void SpriteRenderer::Draw(DrawContext& context, const WorldPose& pose) {
  const Sprite* s = Resolve();
  if (!s || color.a <= 0) return;
  const Vector2 half = Size() / 2;
  const Vector3 corners[4] = {pose.Apply({-half.x, -half.y, 0}), pose.Apply({half.x, -half.y, 0}),
                              pose.Apply({half.x, half.y, 0}), pose.Apply({-half.x, half.y, 0})};
  // Flipping swaps the texture's ends, not the corners: with flipX, u runs from 1 to 0.
  const float u0 = flipX ? 1.0f : 0.0f;
  const float v0 = flipY ? 1.0f : 0.0f;
  context.AddQuad(s->texture, corners, Rgba8::From(color), u0, v0, 1 - u0, 1 - v0);
}

}  // namespace platform

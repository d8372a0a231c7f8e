#pragma once

#include "platform/SceneObject.h"
#include "platform/render/SpriteRenderer.h"
#include "runtime/AlphaAnimatedSprite.h"

namespace Game {

// The fade adapter of a sprite's object, added when the scene gave it none: the transport
// pictures are faded by the shared colour animation, which only paints through adapters.
inline Utilities::AlphaAnimation::AlphaAnimatedSprite& SpriteFade(platform::SpriteRenderer& sprite) {
  platform::SceneObject& object = sprite.Object();
  if (auto* adapter = object.GetComponent<Utilities::AlphaAnimation::AlphaAnimatedSprite>()) return *adapter;
  return object.AddComponent<Utilities::AlphaAnimation::AlphaAnimatedSprite>();
}

// The sprite's tint with its alpha replaced, at once.
inline void SetSpriteAlpha(platform::SpriteRenderer& sprite, float alpha) {
  platform::Color color = sprite.GetColor();
  color.a = alpha;
  sprite.SetColor(color);
}

}  // namespace Game

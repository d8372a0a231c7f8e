/*
 * Passes a colour straight to and from a sprite renderer; with none found, a read gives a default
 * colour and a write does nothing.
 */
#include "runtime/AlphaAnimatedSprite.h"

#include "platform/render/SpriteRenderer.h"

namespace Utilities::AlphaAnimation {

platform::Color AlphaAnimatedSprite::GetColor() const {
  const platform::SpriteRenderer* sprite = FindVisual(spriteRenderer);
  return sprite ? sprite->GetColor() : platform::Color{};
}

void AlphaAnimatedSprite::SetColor(platform::Color color) {
  if (platform::SpriteRenderer* sprite = FindVisual(spriteRenderer)) sprite->SetColor(color);
}

}  // namespace Utilities::AlphaAnimation

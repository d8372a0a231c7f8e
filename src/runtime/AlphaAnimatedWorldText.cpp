/*
 * Passes a colour straight to and from a world-space text; with none found, reads give a default
 * colour and writes are dropped.
 */
#include "runtime/AlphaAnimatedWorldText.h"

#include "platform/render/WorldText.h"

namespace Utilities::AlphaAnimation {

platform::Color AlphaAnimatedWorldText::GetColor() const {
  const platform::WorldText* text = FindVisual(worldText);
  return text ? text->GetColor() : platform::Color{};
}

void AlphaAnimatedWorldText::SetColor(platform::Color color) {
  if (platform::WorldText* text = FindVisual(worldText)) text->SetColor(color);
}

}  // namespace Utilities::AlphaAnimation

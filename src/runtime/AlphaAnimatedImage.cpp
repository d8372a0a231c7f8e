/*
 * Reads and writes the colour of an interface image; with no image found, a read gives a default
 * colour and a write does nothing.
 */
#include "runtime/AlphaAnimatedImage.h"

#include "platform/ui/Image.h"

namespace Utilities::AlphaAnimation {

platform::Color AlphaAnimatedImage::GetColor() const {
  const platform::ui::Image* picture = FindVisual(image);
  return picture ? picture->GetColor() : platform::Color{};
}

void AlphaAnimatedImage::SetColor(platform::Color color) {
  platform::ui::Image* picture = FindVisual(image);
  if (!picture) return;
  picture->SetColor(color);
  // Switching follows the alpha just written.
  SwitchVisual(*picture, color.a, SwitchOn::IfSwitchedOffHere);
}

}  // namespace Utilities::AlphaAnimation

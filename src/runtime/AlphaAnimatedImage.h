#pragma once

#include "runtime/Renderable.h"

#include <string_view>

namespace platform::ui {
class Image;
}

namespace Utilities::AlphaAnimation {

// The colour of an interface image. The image goes off at alpha 0, so a faded-out picture no
// longer catches the pointer, and on again above 0 only when a fade switched it off: an image
// that other code switched off stays off.
class AlphaAnimatedImage final : public Renderable {
 public:
  static constexpr std::string_view TypeName = "AlphaAnimatedImage";
  static auto Fields() { return RenderableFields(); }

  platform::Color GetColor() const override;
  void SetColor(platform::Color color) override;

 private:
  mutable platform::Handle<platform::ui::Image> image;
};

}  // namespace Utilities::AlphaAnimation

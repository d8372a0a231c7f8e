#pragma once

#include "runtime/Renderable.h"

#include <string_view>

namespace platform::ui {
class Text;
}

namespace Utilities::AlphaAnimation {

// The colour of an interface text. Like the interface image, the text goes off at alpha 0 and on
// again above 0 only when a fade switched it off: a text that other code switched off stays off.
class AlphaAnimatedUiText final : public Renderable {
 public:
  static constexpr std::string_view TypeName = "AlphaAnimatedUiText";
  static auto Fields() { return RenderableFields(); }

  platform::Color GetColor() const override;
  void SetColor(platform::Color color) override;

 private:
  mutable platform::Handle<platform::ui::Text> uiText;
};

}  // namespace Utilities::AlphaAnimation

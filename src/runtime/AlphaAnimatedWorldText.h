#pragma once

#include "runtime/Renderable.h"

#include <string_view>

namespace platform {
class WorldText;
}

namespace Utilities::AlphaAnimation {

// The colour of a world-space text; the text stays on at any alpha.
class AlphaAnimatedWorldText final : public Renderable {
 public:
  static constexpr std::string_view TypeName = "AlphaAnimatedWorldText";
  static auto Fields() { return RenderableFields(); }

  platform::Color GetColor() const override;
  void SetColor(platform::Color color) override;

 private:
  mutable platform::Handle<platform::WorldText> worldText;
};

}  // namespace Utilities::AlphaAnimation

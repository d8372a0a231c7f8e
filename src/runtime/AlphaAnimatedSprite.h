#pragma once

#include "runtime/Renderable.h"

#include <string_view>

namespace platform {
class SpriteRenderer;
}

namespace Utilities::AlphaAnimation {

// The sprite's tint; the sprite stays on at any alpha.
class AlphaAnimatedSprite final : public Renderable {
 public:
  static constexpr std::string_view TypeName = "AlphaAnimatedSprite";
  static auto Fields() { return RenderableFields(); }

  platform::Color GetColor() const override;
  void SetColor(platform::Color color) override;

 private:
  mutable platform::Handle<platform::SpriteRenderer> spriteRenderer;
};

}  // namespace Utilities::AlphaAnimation

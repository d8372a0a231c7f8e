#pragma once

#include "platform/ComponentType.h"
#include "platform/Math.h"

#include <string_view>
#include <tuple>

namespace Game::Press {

// One end of a scalable press part's range: a local position and a horizontal scale.
class ScaleSetting {
 public:
  static constexpr std::string_view TypeName = "ScaleSetting";
  // The widest a press part may be scaled: it carries the press's colliders.
  static constexpr float MaxXScale = 100;

  ScaleSetting() = default;
  ScaleSetting(platform::Vector2 pos, float xScale) : pos(pos), xScale(xScale) {}

  platform::Vector2 Pos() const { return pos; }
  float XScale() const { return xScale; }

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    using platform::Range;
    return std::tuple{Field{"pos", &ScaleSetting::pos},
                      Field{"xScale", &ScaleSetting::xScale, FieldUse::Required, Range::Between(0, MaxXScale)}};
  }

 private:
  platform::Vector2 pos;
  float xScale = 1;
};

}  // namespace Game::Press

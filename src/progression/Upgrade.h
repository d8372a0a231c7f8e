#pragma once

#include "platform/ComponentType.h"

#include <cstdint>
#include <string_view>
#include <tuple>

namespace UI::ListItems {

// One row of an upgrade's table: what a level is worth and what buying the next level costs.
class Upgrade {
 public:
  static constexpr std::string_view TypeName = "Upgrade";

  Upgrade() = default;  // the blank row (0, 0, 0)
  Upgrade(std::int32_t level, float priceOfLevelUp, float value)
      : level(level), priceOfLevelUp(priceOfLevelUp), value(value) {}

  std::int32_t Level() const { return level; }
  float PriceOfLevelUp() const { return priceOfLevelUp; }
  float Value() const { return value; }

  bool operator==(const Upgrade&) const = default;

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    using platform::Range;
    return std::tuple{Field{"level", &Upgrade::level, FieldUse::Required},
                      Field{"priceOfLevelUp", &Upgrade::priceOfLevelUp, FieldUse::Required},
                      Field{"value", &Upgrade::value, FieldUse::Required, Range::AtLeast(0)}};
  }

 private:
  std::int32_t level = 0;
  float priceOfLevelUp = 0;
  float value = 0;
};

}  // namespace UI::ListItems

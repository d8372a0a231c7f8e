#pragma once

#include "platform/data/EnumNames.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace platform {

// Discrete: fast bodies may tunnel through thin dynamic ones (never through static ones).
// Continuous: swept against every body, at a cost; for the few fast movers.
enum class CollisionDetection : std::uint8_t { Discrete, Continuous };

template <>
struct EnumNames<CollisionDetection> {
  static constexpr std::array<std::pair<CollisionDetection, std::string_view>, 2> Names{
      {{CollisionDetection::Discrete, "Discrete"}, {CollisionDetection::Continuous, "Continuous"}}};
};

}  // namespace platform

#pragma once

#include "platform/data/EnumNames.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace platform {

// Dynamic: moved by forces and contacts. Kinematic: moved by code (its velocity, MovePosition or
// its transform), pushes dynamic bodies and is never pushed. Static: stays where its transform is.
enum class BodyType : std::uint8_t { Dynamic, Kinematic, Static };

template <>
struct EnumNames<BodyType> {
  static constexpr std::array<std::pair<BodyType, std::string_view>, 3> Names{
      {{BodyType::Dynamic, "Dynamic"}, {BodyType::Kinematic, "Kinematic"}, {BodyType::Static, "Static"}}};
};

}  // namespace platform

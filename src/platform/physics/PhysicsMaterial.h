#pragma once

#include "platform/ComponentType.h"

#include <tuple>

namespace platform {

// How a surface slides and bounces. Two touching surfaces combine as Box2D combines them:
// friction is the geometric mean of the two, bounciness the larger of the two.
struct PhysicsMaterial {
  // Surfaces grip with a friction of about 1; a designer's value far above is a slip.
  static constexpr float MaxFriction = 100;

  float friction = 0.6f;
  float bounciness = 0;  // 0: no bounce, 1: keeps all its speed

  static auto Fields() {
    return std::tuple{Field{"friction", &PhysicsMaterial::friction, Range::Between(0, MaxFriction)},
                      Field{"bounciness", &PhysicsMaterial::bounciness, Range::Between(0, 1)}};
  }
  friend bool operator==(const PhysicsMaterial&, const PhysicsMaterial&) = default;
};

}  // namespace platform

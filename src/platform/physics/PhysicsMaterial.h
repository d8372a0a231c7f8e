#pragma once

#include "platform/ComponentType.h"

#include <tuple>

namespace platform {

// How a surface slides and bounces. Two touching surfaces combine as Box2D combines them:
// friction is the geometric mean of the two, bounciness the larger of the two.
struct PhysicsMaterial {
  float friction = 0.6f;
  float bounciness = 0;  // 0: no bounce, 1: keeps all its speed

  static auto Fields() {
    return std::tuple{Field{"friction", &PhysicsMaterial::friction}, Field{"bounciness", &PhysicsMaterial::bounciness}};
  }
  friend bool operator==(const PhysicsMaterial&, const PhysicsMaterial&) = default;
};

}  // namespace platform

#pragma once

#include "platform/physics/Collider.h"

#include <string_view>
#include <tuple>

namespace platform {

// A box collider: size and centre in the object's local units, scaled by its world scale. Only
// x and y shape the box (the world is planar); z is kept for the designer's sake.
class BoxCollider : public Collider {
 public:
  static constexpr std::string_view TypeName = "BoxCollider";

  Vector3 Size() const { return size; }
  void SetSize(Vector3 value);
  Vector3 Center() const { return center; }
  void SetCenter(Vector3 value);

  // The world-space box that holds the collider (centre and half extents), from its transform.
  Vector3 BoundsCenter() const;
  Vector3 BoundsExtents() const;

  static auto Fields() {
    return std::tuple{Field{"size", &BoxCollider::size, Range::Positive(MaxExtent)},
                      Field{"center", &BoxCollider::center, Range::Between(-MaxExtent, MaxExtent)},
                      Field{"isTrigger", &BoxCollider::isTrigger}, Field{"material", &BoxCollider::material}};
  }

 protected:
  Shape LocalShape(Vector3 scale) const override;

 private:
  Vector3 size{1, 1, 1};
  Vector3 center;
};

}  // namespace platform

#pragma once

#include "platform/Math.h"
#include "platform/Transform.h"

namespace platform {

// A transform's world position, rotation and scale, read once per frame so a drawable's corners
// do not each walk up the parents again.
struct WorldPose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale{1, 1, 1};

  static WorldPose Of(const Transform& t) { return {t.Position(), t.Rotation(), t.LossyScale()}; }
  Vector3 Apply(Vector3 local) const { return position + rotation * Vector3::Scale(scale, local); }
};

}  // namespace platform

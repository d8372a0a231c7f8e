#pragma once

#include "platform/Math.h"

namespace platform {
class SceneObject;
}

namespace platform::ui {

// One report of the pointer as handlers see it. Positions are screen points (content pixels,
// origin bottom-left, y up).
struct PointerEvent {
  Vector2 position;
  Vector2 delta;          // since the previous report of the pointer
  Vector2 pressPosition;  // where the current press began
  Vector2 scrollDelta;    // wheel steps; positive y is away from the user
  int button = 1;         // 1 left, 2 middle, 3 right
  bool dragging = false;  // the press has moved beyond the drag threshold
  // The raycast target under the pointer at a press, a release or a wheel step (null for moves,
  // which are not raycast, and where nothing is under the pointer).
  SceneObject* hit = nullptr;
};

}  // namespace platform::ui

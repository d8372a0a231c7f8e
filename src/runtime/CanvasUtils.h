#pragma once

#include "platform/Math.h"

namespace platform {
class SceneObject;
namespace ui {
class Canvas;
}
}  // namespace platform

namespace Utilities {

// Where world positions land on an interface canvas, for pictures that fly from the world to a
// counter or a button.
class CanvasUtils {
 public:
  CanvasUtils() = delete;

  // The canvas rectangle in screen points: its size in canvas units times its scale.
  static platform::Vector2 CanvasSize(const platform::ui::Canvas& canvas);

  // The main camera's viewport position of a world position, scaled component-wise by
  // CanvasSize (depth 0): the screen point of the canvas over that position. Throws
  // std::logic_error "Canvas must be Overlay." for a canvas nested in another one, whose
  // rectangle is not the screen's, and std::runtime_error when there is no main camera.
  static platform::Vector3 PositionInCanvas(platform::Vector3 position, const platform::ui::Canvas& canvas);
  static platform::Vector3 PositionInCanvas(const platform::SceneObject& object, const platform::ui::Canvas& canvas);

  // True when the canvas is a screen overlay (not part of an outer canvas's tree).
  static bool IsOverlay(const platform::ui::Canvas& canvas);
};

}  // namespace Utilities

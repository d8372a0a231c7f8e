#pragma once

#include "platform/Math.h"
#include "platform/render/Rect.h"

namespace platform {
class Camera;
}

namespace Game::Camera {

// The main camera of the current engine and what it sees.
class CameraUtils {
 public:
  CameraUtils() = delete;

  // The current engine's main camera; null when there is none (or no engine).
  static platform::Camera* MainCamera();
  // The camera's visible rectangle in world units.
  static platform::Rect Bounds(const platform::Camera& camera);
  // Whether the world position lies inside the main camera's view (strictly inside, edges out); false
  // without a main camera.
  static bool IsInMainCameraViewport(platform::Vector3 position);
};

}  // namespace Game::Camera

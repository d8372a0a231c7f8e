/*
 * Looks up the current engine's main camera and answers what it sees, with the viewport test built
 * on that lookup.
 */
#include "screens/CameraUtils.h"

#include "platform/Engine.h"
#include "platform/render/Camera.h"

namespace Game::Camera {

platform::Camera* CameraUtils::MainCamera() {
  platform::Engine* engine = platform::Engine::Current();
  return engine ? platform::Camera::Main(*engine) : nullptr;
}

platform::Rect CameraUtils::Bounds(const platform::Camera& camera) { return camera.VisibleWorldRect(); }

bool CameraUtils::IsInMainCameraViewport(platform::Vector3 position) {
  const platform::Camera* camera = MainCamera();
  if (!camera) return false;
  const platform::Vector3 viewport = camera->WorldToViewportPoint(position);
  // Viewport coordinates run from 0 to 1 across the view. Depth is not tested, so only x and y
  // decide.
  return viewport.x > 0 && viewport.x < 1 && viewport.y > 0 && viewport.y < 1;
}

}  // namespace Game::Camera

#include "screens/CameraStates/CameraState.h"

#include "screens/CameraSettings.h"

#include <algorithm>

namespace Game::Camera::CameraStates {

void CameraState::StepCamera() {
  platform::SceneObject* object = camera.Get();
  if (!object) return;
  platform::Vector3 p = object->GetTransform().Position();
  // Per frame, not per second: a drag's speed is already a per-frame delta.
  const float step =
      cParams.CameraSpeed.Value() * cameraSettings.Sensitivity() * static_cast<float>(cParams.DirectionSign.Value());
  p.x = std::clamp(p.x + step, cParams.CamPosMinMax.x, cParams.CamPosMinMax.y);
  object->GetTransform().SetPosition(p);
}

}  // namespace Game::Camera::CameraStates

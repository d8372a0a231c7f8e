/*
 * Lowers the shared speed each frame and moves the camera by it, until the speed falls under the
 * threshold and a snap is requested.
 */
#include "screens/CameraStates/InertiaMoveState.h"

#include "platform/Engine.h"
#include "screens/CameraSettings.h"

#include <algorithm>

namespace Game::Camera::CameraStates {

void InertiaMoveState::Update() {
  platform::SceneObject* object = camera.Get();
  const float dt = object ? object->GetEngine().Time().DeltaTime() : 0.0f;
  // Speed 0.5 at rate 2 and a 0.1 s frame becomes 0.3. The floor of 0 keeps the camera from
  // running backwards.
  const float speed = std::max(0.0f, cParams.CameraSpeed.Value() - dt * cameraSettings.SpeedDecreaseRate());
  cParams.CameraSpeed.SetValue(speed);
  if (speed < cameraSettings.MinSpeedSnapThreshold()) {
    NewState(CameraStateEnum::SnapToScreen);
    return;
  }
  StepCamera();
}

}  // namespace Game::Camera::CameraStates

#pragma once

#include "screens/CameraStates/CameraState.h"

namespace Game::Camera::CameraStates {

// Follows the finger: the camera moves against each drag delta.
class InputMoveState final : public CameraState {
 public:
  InputMoveState(CameraParams& cParams, const CameraSettings& cameraSettings);
  ~InputMoveState() override;

  void Update() override;
  void Dispose() override;

 private:
  void OnDrag(platform::Vector2 delta);

  platform::EventToken dragToken;
  bool isStartMoveCameraInvoked = false;
};

}  // namespace Game::Camera::CameraStates

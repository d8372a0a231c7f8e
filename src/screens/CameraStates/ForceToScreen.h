#pragma once

#include "platform/Routine.h"
#include "screens/CameraStates/CameraState.h"

namespace Game::Camera::CameraStates {

// Drives the camera to the last reachable screen on its own (no drag began, so no
// StartMoveCamera) and reports it on arrival.
class ForceToScreen final : public CameraState {
 public:
  using CameraState::CameraState;
  ~ForceToScreen() override;

  void Enter() override;
  void Update() override {}
  void Dispose() override;

 private:
  platform::RoutineHandle snapScreenRoutine;
};

}  // namespace Game::Camera::CameraStates

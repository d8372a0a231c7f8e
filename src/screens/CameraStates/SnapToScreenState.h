#pragma once

#include "platform/Routine.h"
#include "screens/CameraStates/CameraState.h"

namespace Game::Camera::CameraStates {

// Slides the camera to the nearest reachable screen and reports it on arrival.
class SnapToScreenState final : public CameraState {
 public:
  using CameraState::CameraState;
  ~SnapToScreenState() override;

  void Enter() override;
  void Update() override {}
  void Dispose() override;

 private:
  platform::RoutineHandle snapScreenRoutine;
};

}  // namespace Game::Camera::CameraStates

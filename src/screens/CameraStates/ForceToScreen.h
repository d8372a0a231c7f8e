#pragma once

#include "screens/CameraStates/ScreenMoveState.h"

namespace Game::Camera::CameraStates {

// Drives the camera to the last reachable screen on its own (no drag began, so no
// StartMoveCamera) and reports it on arrival.
class ForceToScreen final : public ScreenMoveState {
 public:
  using ScreenMoveState::ScreenMoveState;

  void Enter() override;
};

}  // namespace Game::Camera::CameraStates

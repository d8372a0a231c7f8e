#pragma once

#include "screens/CameraStates/ScreenMoveState.h"

namespace Game::Camera::CameraStates {

// Slides the camera to the nearest reachable screen and reports it on arrival.
class SnapToScreenState final : public ScreenMoveState {
 public:
  using ScreenMoveState::ScreenMoveState;

  void Enter() override;
};

}  // namespace Game::Camera::CameraStates

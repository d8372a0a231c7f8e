#pragma once

#include "screens/CameraStates/CameraState.h"

namespace Game::Camera::CameraStates {

// Coasts after release, slowing down until a snap takes over.
class InertiaMoveState final : public CameraState {
 public:
  using CameraState::CameraState;

  void Update() override;
};

}  // namespace Game::Camera::CameraStates

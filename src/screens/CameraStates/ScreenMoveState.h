#pragma once

#include "platform/Routine.h"
#include "runtime/TransformUtils.h"
#include "screens/CameraStates/CameraState.h"

#include <functional>

namespace Game::GameScreen {
class GameScreenController;
}

namespace Game::Camera::CameraStates {

// What the snap and the forced move share: the move along the designer's snap curve, the report
// of the screen reached on arrival, and stopping the move when the state ends early.
class ScreenMoveState : public CameraState {
 public:
  using CameraState::CameraState;
  ~ScreenMoveState() override;

  void Update() override {}
  void Dispose() override;

 protected:
  // The snap curve, or none (straight timing) when the designer gave no keys.
  Utilities::TransformUtils::Curve SnapCurve() const;
  // The move's completion: reports `target` as the active screen and ends the state.
  std::function<void()> ArriveAt(GameScreen::GameScreenController& target);

  platform::RoutineHandle snapScreenRoutine;
};

}  // namespace Game::Camera::CameraStates

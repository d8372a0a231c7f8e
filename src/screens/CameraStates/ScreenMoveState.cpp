/*
 * Supplies the curve, the completion callback and the clean-up for states that move the camera to
 * a screen.
 */
#include "screens/CameraStates/ScreenMoveState.h"

#include "screens/CameraSettings.h"
#include "screens/GameScreenController.h"

namespace Game::Camera::CameraStates {

Utilities::TransformUtils::Curve ScreenMoveState::SnapCurve() const {
  if (cameraSettings.SnapToScreenCurve().Keys().empty()) return std::nullopt;
  return cameraSettings.SnapToScreenCurve();
}

// The callback holds this and target by reference, so both must outlive the move; Dispose stops a
// move that is still running for that reason.
std::function<void()> ScreenMoveState::ArriveAt(GameScreen::GameScreenController& target) {
  return [this, &target] {
    // The move is ending by itself; nothing is left to stop.
    snapScreenRoutine = {};
    if (cParams.ActiveScreenChange) cParams.ActiveScreenChange(target);
    // Comes last because the request may lead to this state being disposed.
    NewState(CameraStateEnum::None);
  };
}

ScreenMoveState::~ScreenMoveState() { ScreenMoveState::Dispose(); }

void ScreenMoveState::Dispose() {
  if (snapScreenRoutine.IsRunning())
    if (platform::SceneObject* object = camera.Get())
      Utilities::TransformUtils::StopCoroutine(*object, snapScreenRoutine);
  snapScreenRoutine = {};
  CameraState::Dispose();
}

}  // namespace Game::Camera::CameraStates

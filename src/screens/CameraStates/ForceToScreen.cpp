/*
 * Clears the speed left in the shared parameters and starts a timed move to the last reachable
 * screen, whose completion ends the state.
 */
#include "screens/CameraStates/ForceToScreen.h"

#include "screens/CameraSettings.h"
#include "screens/GameScreenController.h"

namespace Game::Camera::CameraStates {

void ForceToScreen::Enter() {
  cParams.CameraSpeed.SetValue(0);
  platform::SceneObject* object = camera.Get();
  if (!object) return;
  // back() on an empty vector is undefined, so this check must come first.
  if (cParams.ReachableGameScreens.empty()) return;
  GameScreen::GameScreenController* target = cParams.ReachableGameScreens.back();
  // Starting from the current position keeps y and z; only x changes.
  platform::Vector3 to = object->GetTransform().Position();
  to.x = target->Position().x;
  snapScreenRoutine = Utilities::TransformUtils::MovePosition(*object, to, cameraSettings.SnapToScreenTime(),
                                                              SnapCurve(), ArriveAt(*target));
}

}  // namespace Game::Camera::CameraStates

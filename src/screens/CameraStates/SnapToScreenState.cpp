/*
 * Clears the shared speed, picks the reachable screen nearest to the camera and starts a timed
 * move to it; without a camera or a screen no move starts.
 */
#include "screens/CameraStates/SnapToScreenState.h"

#include "screens/CameraSettings.h"
#include "screens/GameScreenController.h"

namespace Game::Camera::CameraStates {

void SnapToScreenState::Enter() {
  cParams.CameraSpeed.SetValue(0);
  platform::SceneObject* object = camera.Get();
  if (!object) return;
  platform::Vector3 from = object->GetTransform().Position();
  // Depth is zeroed on both sides so that the camera's distance from the screens' plane does not
  // count.
  from.z = 0;
  GameScreen::GameScreenController* target = nullptr;
  float best = 0;
  for (GameScreen::GameScreenController* screen : cParams.ReachableGameScreens) {
    const platform::Vector2 p = screen->Position();
    // With the camera at x 4 and screens at 0 and 10, all at y 0, the distances are 4 and 6, so
    // the first is chosen.
    const float distance = platform::Vector3::Distance(from, {p.x, p.y, 0});
    // Strictly nearer only: of two equally near screens the earlier one wins.
    if (!target || distance < best) {
      target = screen;
      best = distance;
    }
  }
  if (!target) return;
  snapScreenRoutine = Utilities::TransformUtils::MovePositionX(
      *object, target->Position().x, cameraSettings.SnapToScreenTime(), SnapCurve(), ArriveAt(*target));
}

}  // namespace Game::Camera::CameraStates

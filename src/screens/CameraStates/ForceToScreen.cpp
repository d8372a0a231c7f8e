#include "screens/CameraStates/ForceToScreen.h"

#include "runtime/TransformUtils.h"
#include "screens/CameraSettings.h"
#include "screens/GameScreenController.h"

namespace Game::Camera::CameraStates {

namespace {
Utilities::TransformUtils::Curve CurveOf(const CameraSettings& settings) {
  if (settings.SnapToScreenCurve().Keys().empty()) return std::nullopt;  // straight timing
  return settings.SnapToScreenCurve();
}
}  // namespace

void ForceToScreen::Enter() {
  cParams.CameraSpeed.SetValue(0);
  platform::SceneObject* object = camera.Get();
  if (!object) return;
  if (cParams.ReachableGameScreens.empty()) return;
  GameScreen::GameScreenController* target = cParams.ReachableGameScreens.back();
  platform::Vector3 to = object->GetTransform().Position();
  to.x = target->Position().x;
  snapScreenRoutine = Utilities::TransformUtils::MovePosition(
      *object, to, cameraSettings.SnapToScreenTime(), CurveOf(cameraSettings), [this, target] {
        // The move is ending by itself; nothing is left to stop.
        snapScreenRoutine = {};
        if (this->cParams.ActiveScreenChange) this->cParams.ActiveScreenChange(*target);
        NewState(CameraStateEnum::None);
      });
}

ForceToScreen::~ForceToScreen() { ForceToScreen::Dispose(); }

void ForceToScreen::Dispose() {
  if (snapScreenRoutine.IsRunning())
    if (platform::SceneObject* object = camera.Get()) Utilities::TransformUtils::StopCoroutine(*object, snapScreenRoutine);
  snapScreenRoutine = {};
  CameraState::Dispose();
}

}  // namespace Game::Camera::CameraStates

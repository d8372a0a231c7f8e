#include "screens/CameraStates/SnapToScreenState.h"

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

void SnapToScreenState::Enter() {
  cParams.CameraSpeed.SetValue(0);
  platform::SceneObject* object = camera.Get();
  if (!object) return;
  platform::Vector3 from = object->GetTransform().Position();
  from.z = 0;
  GameScreen::GameScreenController* target = nullptr;
  float best = 0;
  for (GameScreen::GameScreenController* screen : cParams.ReachableGameScreens) {
    const platform::Vector2 p = screen->Position();
    const float distance = platform::Vector3::Distance(from, {p.x, p.y, 0});
    // Strictly nearer only: of two equally near screens the earlier one wins.
    if (!target || distance < best) {
      target = screen;
      best = distance;
    }
  }
  if (!target) return;
  snapScreenRoutine = Utilities::TransformUtils::MovePositionX(
      *object, target->Position().x, cameraSettings.SnapToScreenTime(), CurveOf(cameraSettings), [this, target] {
        // The move is ending by itself; nothing is left to stop.
        snapScreenRoutine = {};
        if (this->cParams.ActiveScreenChange) this->cParams.ActiveScreenChange(*target);
        NewState(CameraStateEnum::None);
      });
}

SnapToScreenState::~SnapToScreenState() { SnapToScreenState::Dispose(); }

void SnapToScreenState::Dispose() {
  if (snapScreenRoutine.IsRunning())
    if (platform::SceneObject* object = camera.Get()) Utilities::TransformUtils::StopCoroutine(*object, snapScreenRoutine);
  snapScreenRoutine = {};
  CameraState::Dispose();
}

}  // namespace Game::Camera::CameraStates

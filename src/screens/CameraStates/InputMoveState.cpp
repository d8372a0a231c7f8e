/*
 * Turns drag events into the shared speed and direction, which Update then applies to the camera
 * once per frame.
 */
#include "screens/CameraStates/InputMoveState.h"

#include "screens/TouchArea.h"

#include <cmath>

namespace Game::Camera::CameraStates {

namespace {
// Smaller drags are jitter of a finger that means to tap.
constexpr float NoticeableDrag = 0.05f;
}  // namespace

InputMoveState::InputMoveState(CameraParams& cParams, const CameraSettings& cameraSettings)
    : CameraState(cParams, cameraSettings) {
  if (GameScreen::TouchArea* touch = cParams.TouchArea.Get())
    dragToken = touch->Drag.Subscribe([this](platform::Vector2 delta) { OnDrag(delta); });
}

// The qualified call names this class's version outright. The drag callback captures this, so it
// must be unsubscribed before the object goes.
InputMoveState::~InputMoveState() { InputMoveState::Dispose(); }

void InputMoveState::Dispose() {
  if (dragToken)
    if (GameScreen::TouchArea* touch = cParams.TouchArea.Get()) touch->Drag.Unsubscribe(dragToken);
  // An empty token lets Dispose run again from the destructor without unsubscribing twice.
  dragToken = {};
  CameraState::Dispose();
}

void InputMoveState::OnDrag(platform::Vector2 delta) {
  if (!isStartMoveCameraInvoked && delta.Length() > NoticeableDrag) {
    isStartMoveCameraInvoked = true;
    if (cParams.StartMoveCamera) cParams.StartMoveCamera();
  }
  cParams.CameraSpeed.SetValue(std::fabs(delta.x));
  // A drag of -3 gives speed 3 and sign +1: the finger goes left, the camera right.
  cParams.DirectionSign.SetValue(delta.x < 0 ? 1 : -1);
}

void InputMoveState::Update() { StepCamera(); }

}  // namespace Game::Camera::CameraStates

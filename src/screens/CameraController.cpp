/*
 * Moves the camera by running one state object at a time. The screens manager supplies the
 * reachable screens, which become the CameraParams shared by the states; touch events, the smelter
 * unlock and the states themselves then ask SetNewState for the next state. Until those parameters
 * exist, every request except None is ignored. LateUpdate drives the running state and frees the
 * replaced ones.
 */
#include "screens/CameraController.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "progression/UpgradeSettings.h"
#include "screens/CameraSettings.h"
#include "screens/CameraStates/ForceToScreen.h"
#include "screens/CameraStates/InertiaMoveState.h"
#include "screens/CameraStates/InputMoveState.h"
#include "screens/CameraStates/SnapToScreenState.h"
#include "screens/GameScreenController.h"
#include "screens/GameScreensManager.h"
#include "screens/TouchArea.h"

#include <stdexcept>

namespace Game::Camera {

using CameraStates::CameraStateEnum;

// Only stores the references; OnEnable subscribes to them. Call it while disabled, because
// OnDisable unsubscribes from whatever the fields hold at that time.
void CameraController::SetReferences(GameScreen::GameScreensManager* manager, GameScreen::TouchArea* touch,
                                     const CameraSettings* settings,
                                     const Settings::UI::Tabs::UpgradeSettings* upgrades) {
  gameScreensManager = manager;
  touchArea = touch;
  cameraSettings = settings;
  upgradeSettings = upgrades;
}

void CameraController::OnEnable() {
  if (GameScreen::GameScreensManager* manager = gameScreensManager.Get()) {
    screensToken = manager->GameScreensCreated.Subscribe(
        [this](const std::vector<GameScreen::GameScreenController*>& screens) { OnGameScreensCreated(screens); });
    // The screens may have been laid out before this camera was switched on.
    if (manager->AreScreensCreated() && !cameraParams) OnGameScreensCreated(manager->GameScreens());
  }
  if (GameScreen::TouchArea* touch = touchArea.Get()) {
    downToken = touch->MouseButtonDownClick.Subscribe([this](platform::Vector3) { OnPointerDown(); });
    upToken = touch->MouseButtonUpClick.Subscribe([this](platform::Vector3) { OnPointerUp(); });
  }
  if (upgradeSettings) {
    // The event's address is kept so that OnDisable unsubscribes from this same event; null means
    // no subscription.
    unlockEvent = &upgradeSettings->GetUpgradeListItem(UI::ListItems::UpgradeType::SmeltersUnlock).LevelIncreased();
    unlockToken = unlockEvent->Subscribe([this] { OnSmeltersUnlocked(); });
  }
}

// cameraParams and isScrollEnabled survive, so enabling again doesn't send the camera back to the
// first screen.
void CameraController::OnDisable() {
  if (GameScreen::GameScreensManager* manager = gameScreensManager.Get())
    manager->GameScreensCreated.Unsubscribe(screensToken);
  if (GameScreen::TouchArea* touch = touchArea.Get()) {
    touch->MouseButtonDownClick.Unsubscribe(downToken);
    touch->MouseButtonUpClick.Unsubscribe(upToken);
  }
  if (unlockEvent) unlockEvent->Unsubscribe(unlockToken);
  unlockEvent = nullptr;
  // A state left running would keep listening to the touch area.
  SetNewState(CameraStateEnum::None);
  ActiveScreenChange.Clear();
  StartMoveCamera.Clear();
}

// Both early returns leave any earlier parameters in place.
void CameraController::OnGameScreensCreated(const std::vector<GameScreen::GameScreenController*>& screens) {
  if (!cameraSettings) {
    platform::Log::Error("CameraController: no camera settings; the camera stays put");
    return;
  }
  CameraStates::CameraParams params;
  params.Camera = &Object();
  params.TouchArea = touchArea;
  for (GameScreen::GameScreenController* screen : screens)
    if (screen && screen->IsReachable()) params.ReachableGameScreens.push_back(screen);
  if (params.ReachableGameScreens.empty()) {
    platform::Log::Error("CameraController: no reachable game screen; the camera stays put");
    return;
  }
  isScrollEnabled = true;
  GameScreen::GameScreenController* first = params.ReachableGameScreens.front();
  currentGameScreen = first;
  const platform::Vector2 p = first->Position();
  Object().GetTransform().SetPosition({p.x, p.y, CameraDepth});

  // With reachable screens at x = 0, 10 and 20 the range is {0, 20}; this relies on the manager
  // listing them from low to high x.
  params.CamPosMinMax = {first->Position().x, params.ReachableGameScreens.back()->Position().x};
  // The fields change before the event is raised, so listeners already see the new screen and
  // IsMoving() as false.
  params.ActiveScreenChange = [this](GameScreen::GameScreenController& screen) {
    currentGameScreen = &screen;
    isMoving = false;
    ActiveScreenChange.Raise(screen);
  };
  params.StartMoveCamera = [this] {
    isMoving = true;
    StartMoveCamera.Raise();
  };
  // Drop any state that still points into the old parameters before replacing them.
  SetNewState(CameraStateEnum::None);
  cameraParams = std::move(params);
}

// Builds the next state before touching the running one, so an unknown value throws with the
// current state still working.
void CameraController::SetNewState(CameraStateEnum e) {
  std::unique_ptr<CameraStates::CameraState> next;
  if (e != CameraStateEnum::None) {
    if (!cameraParams || !cameraSettings) return;  // nothing to move before the screens exist
    switch (e) {
      case CameraStateEnum::InputMove:
        next = std::make_unique<CameraStates::InputMoveState>(*cameraParams, *cameraSettings);
        break;
      case CameraStateEnum::InertiaMove:
        next = std::make_unique<CameraStates::InertiaMoveState>(*cameraParams, *cameraSettings);
        break;
      case CameraStateEnum::SnapToScreen:
        next = std::make_unique<CameraStates::SnapToScreenState>(*cameraParams, *cameraSettings);
        break;
      case CameraStateEnum::ForceToScreen:
        next = std::make_unique<CameraStates::ForceToScreen>(*cameraParams, *cameraSettings);
        break;
      default:
        throw std::out_of_range("cameraStateEnum");
    }
  }
  if (currentState) {
    currentState->Dispose();
    retiredStates.push_back(std::move(currentState));
  }
  // Recorded before Enter, which may itself request another state; setting it afterwards would
  // overwrite that newer value.
  currentStateEnum = e;
  currentState = std::move(next);
  if (currentState) {
    currentState->SetNewState.Subscribe([this](CameraStateEnum requested) { SetNewState(requested); });
    currentState->Enter();
  }
}

void CameraController::LateUpdate() {
  // Frees states replaced by events since the last frame; the second clear frees those replaced
  // during Update.
  retiredStates.clear();
  if (currentState) currentState->Update();
  retiredStates.clear();
}

// A press replaces whatever state is running, so it also interrupts coasting or snapping.
void CameraController::OnPointerDown() {
  if (isScrollEnabled) SetNewState(CameraStateEnum::InputMove);
}

void CameraController::OnPointerUp() {
  if (isScrollEnabled) SetNewState(CameraStateEnum::InertiaMove);
}

// Scrolling is enabled even if no parameters exist yet; the forced move is then skipped.
void CameraController::OnSmeltersUnlocked() {
  isScrollEnabled = true;
  SetNewState(CameraStateEnum::ForceToScreen);
}

}  // namespace Game::Camera

#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "screens/CameraStates/CameraParams.h"
#include "screens/CameraStates/CameraState.h"
#include "screens/CameraStates/CameraStateEnum.h"

#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

namespace Settings::UI::Tabs {
class UpgradeSettings;
}
namespace Game::GameScreen {
class GameScreenController;
class GameScreensManager;
class TouchArea;
}  // namespace Game::GameScreen

namespace Game::Camera {

class CameraSettings;

// Sits on the camera and slides it along the strip of screens: it follows a drag, coasts after
// release, snaps to the nearest reachable screen, and drives itself to the last screen when the
// second screen is unlocked. Tells the game which screen is current and when a drag begins.
class CameraController : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "CameraController";
  static constexpr float CameraDepth = -10;

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    return std::tuple{Field{"gameScreensManager", &CameraController::gameScreensManager, FieldUse::Required},
                      Field{"touchArea", &CameraController::touchArea, FieldUse::Required},
                      Field{"cameraSettings", &CameraController::cameraSettings, FieldUse::Required},
                      Field{"upgradeSettings", &CameraController::upgradeSettings}};
  }

  void SetReferences(GameScreen::GameScreensManager* manager, GameScreen::TouchArea* touch,
                     const CameraSettings* settings, const Settings::UI::Tabs::UpgradeSettings* upgrades);

  // The camera came to rest on a screen.
  platform::Event<GameScreen::GameScreenController&> ActiveScreenChange;
  // A drag began.
  platform::Event<> StartMoveCamera;

  GameScreen::GameScreenController* CurrentGameScreen() const { return currentGameScreen.Get(); }
  bool IsMoving() const { return isMoving; }
  CameraStates::CameraStateEnum CurrentState() const { return currentStateEnum; }

  // Ends the running state and enters e; std::out_of_range ("cameraStateEnum") outside the
  // enumeration.
  void SetNewState(CameraStates::CameraStateEnum e);

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void OnGameScreensCreated(const std::vector<GameScreen::GameScreenController*>& screens);
  void OnPointerDown();
  void OnPointerUp();
  void OnSmeltersUnlocked();

  platform::Handle<GameScreen::GameScreensManager> gameScreensManager;
  platform::Handle<GameScreen::TouchArea> touchArea;
  const CameraSettings* cameraSettings = nullptr;
  const Settings::UI::Tabs::UpgradeSettings* upgradeSettings = nullptr;

  platform::Handle<GameScreen::GameScreenController> currentGameScreen;
  bool isMoving = false;
  bool isScrollEnabled = false;
  std::optional<CameraStates::CameraParams> cameraParams;
  std::unique_ptr<CameraStates::CameraState> currentState;
  CameraStates::CameraStateEnum currentStateEnum = CameraStates::CameraStateEnum::None;
  // A state may end itself from inside its own Update or move; it is freed once that returns.
  std::vector<std::unique_ptr<CameraStates::CameraState>> retiredStates;

  platform::EventToken screensToken, downToken, upToken, unlockToken;
  platform::Event<>* unlockEvent = nullptr;
};

}  // namespace Game::Camera

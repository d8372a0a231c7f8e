// The buffer-full warning: shown only while production is suspended and the camera rests on its
// screen, hidden on resume, on a camera move and on another screen, with one swing loop at most.
#include "ui/BufferFullWarning.h"

#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "progression/UpgradeSettings.h"
#include "progression/UpgradeType.h"
#include "progression/UpgradeTypeListItem.h"
#include "screens/CameraController.h"
#include "screens/CameraSettings.h"
#include "screens/GameScreenController.h"
#include "screens/GameScreensManager.h"
#include "screens/TouchArea.h"
#include "support/DesignerDataHelpers.h"
#include "support/ScreenStrip.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using Game::Camera::CameraController;
using Game::GameScreen::GameScreenController;
using Game::GameScreen::GameScreensManager;
using UI::BufferFullWarning;

// Builds a settings record from inline JSON and fails the running test if the reader reports an
// error. The check is an EXPECT because a fatal ASSERT cannot be used in a function that returns a
// value, so the record is returned even after a failure.
template <typename T>
std::unique_ptr<T> Read(const std::string& json) {
  platform::Registry registry;
  registry.AddRecord<UI::ListItems::UpgradeTypeListItem>();
  std::vector<std::string> errors;
  auto record = testing_support::ReadRecord<T>(registry, json, &errors);
  EXPECT_EQ(errors, std::vector<std::string>{});
  return record;
}

// The picture swings from its resting x to 0.5 to the right of it. The tests wait AppearTime +
// 0.05 = 0.25 s before they compare alpha with 0 or 1, so the 0.2 s fade has ended by then.
constexpr float MoveLen = 0.5f;
constexpr float MoveTime = 0.4f;
constexpr float AppearTime = 0.2f;

// Screens 10, 2 and 10 wide; the camera rests on the first, the warning belongs to the last. The
// unlock drives the camera to the last screen.
class BufferFullWarningTest : public ::testing::Test {
 protected:
  BufferFullWarningTest()
      : settings(Read<Game::Camera::CameraSettings>(R"({"sensitivity": 0.5, "minSpeedSnapThreshold": 1,
          "speedDecreaseRate": 60, "snapToScreenTime": 0.5})")),
        upgrades(Read<Settings::UI::Tabs::UpgradeSettings>(R"({"tabSprite": "t", "selectedTabSprite": "s",
          "allUpgrades": [
          {"upgradeType": "OfflineIncome", "upgrades": [{"level": 0, "priceOfLevelUp": 1, "value": 0}]},
    {"upgradeType": "PieceSpawnInterval", "upgrades": [{"level": 0, "priceOfLevelUp": 1, "value": 0}]},
    {"upgradeType": "Gravity", "upgrades": [{"level": 0, "priceOfLevelUp": 1, "value": 0}]},
    {"upgradeType": "SmeltersUnlock", "upgrades": [{"level": 0, "priceOfLevelUp": 1000,
          "value": 0}, {"level": 1, "priceOfLevelUp": 0, "value": 1}]}]})")) {
    platform::Engine& engine = world.Engine();
    testing_support::ScreenStrip strip(engine);
    platform::SceneObject& root = *strip.root;
    manager = strip.manager;
    screens = strip.screens;
    touch = &engine.CreateObject("TouchArea").AddComponent<Game::GameScreen::TouchArea>();
    platform::SceneObject& cameraObject = engine.CreateObject("Main Camera");
    // The object stays inactive until SetReferences has run, so the camera component is not
    // switched on with unset references.
    cameraObject.SetActive(false);
    camera = &cameraObject.AddComponent<CameraController>();
    camera->SetReferences(manager, touch, settings.get(), upgrades.get());
    cameraObject.SetActive(true);
    root.SetActive(true);

    platform::SceneObject& canvas = engine.CreateObject("Interface");
    canvas.AddComponent<platform::ui::Canvas>();
    platform::SceneObject& warningObject = engine.CreateObject("Buffer Full Warning", &canvas);
    platform::ui::RectTransform::Require(warningObject);
    // Same order as for the camera: the picture, camera, screen and motion values are all set
    // before the warning is switched on.
    warningObject.SetActive(false);
    platform::SceneObject& imageObject = engine.CreateObject("Picture", &warningObject);
    platform::ui::RectTransform::Require(imageObject);
    image = &imageObject.AddComponent<platform::ui::Image>();
    warning = &warningObject.AddComponent<BufferFullWarning>();
    warning->SetReferences(image, camera, screens[2]);
    warning->SetMotion(MoveLen, MoveTime, AppearTime);
    warningObject.SetActive(true);
    // home has to be read after this step, once the canvas has placed the picture, and before any
    // Suspend, since the swing moves the same x.
    world.Step();
    home = X();
  }

  float Alpha() const { return image->GetColor().a; }
  float X() const { return image->Object().GetTransform().Position().x; }
  // The None state also holds while the camera rests on the first screen, so the current screen is
  // compared as well.
  bool RestsOnLastScreen() const {
    return camera->CurrentState() == Game::Camera::CameraStates::CameraStateEnum::None &&
           camera->CurrentGameScreen() == screens[2];
  }
  // The unlock drives the camera to the last screen; waits until it rests there.
  void MoveToLastScreen() {
    // Raises the level event by hand: no money is spent and no button is pressed.
    upgrades->GetUpgradeListItem(UI::ListItems::UpgradeType::SmeltersUnlock).LevelIncreased().Raise();
    // A failed ASSERT leaves only this helper. The calling test records the failure and runs on.
    ASSERT_TRUE(world.RunUntil([this] { return RestsOnLastScreen(); }, 5));
  }
  // The player drags the view toward the last screen and lets go past the middle.
  void StartSwipeToLastScreen() {
    // The press is never released here. The caller raises MouseButtonUpClick, so the camera is
    // still being dragged on return. Seven drags of -2, one per step, add up to -14 along x.
    touch->MouseButtonDownClick.Raise({});
    for (int i = 0; i < 7; ++i) {
      touch->Drag.Raise({-2, 0});
      world.Step();
    }
  }
  // Suspend comes after the camera is at rest on the last screen, so the warning has to show from
  // Suspend itself, without a later screen event.
  void ShowOnLastScreen() {
    MoveToLastScreen();
    warning->Suspend();
    world.RunFor(AppearTime + 0.05);
    ASSERT_FLOAT_EQ(Alpha(), 1);
  }

  // Both settings are declared before world and so destroyed after it: the camera component holds
  // plain pointers to them for as long as the engine lives.
  std::unique_ptr<Game::Camera::CameraSettings> settings;
  std::unique_ptr<Settings::UI::Tabs::UpgradeSettings> upgrades;
  testing_support::TestWorld world;
  // These pointers are borrowed from objects that live in the world's engine. The fixture deletes
  // none of them.
  GameScreensManager* manager = nullptr;
  std::vector<GameScreenController*> screens;
  Game::GameScreen::TouchArea* touch = nullptr;
  CameraController* camera = nullptr;
  platform::ui::Image* image = nullptr;
  BufferFullWarning* warning = nullptr;
  float home = 0;  // the picture's resting x, as the canvas placed it
};

TEST_F(BufferFullWarningTest, StartsHiddenAndSwingsOnItsScreenOnlyWhileSuspended) {
  EXPECT_FLOAT_EQ(Alpha(), 0);
  EXPECT_TRUE(warning->IsHidden());
  ShowOnLastScreen();
  EXPECT_FALSE(warning->IsHidden());
  EXPECT_TRUE(warning->IsSwinging());
  float low = X(), high = X();
  // The 120 steps must cover at least one full swing, or low and high would miss an end. The 0.02
  // tolerance allows for an end reached between two steps.
  for (int i = 0; i < 120; ++i) {
    world.Step();
    low = std::min(low, X());
    high = std::max(high, X());
  }
  EXPECT_NEAR(low, home, 0.02) << "back and forth between its place and moveLen to the right";
  EXPECT_NEAR(high, home + MoveLen, 0.02);

  warning->Resume();
  world.RunFor(AppearTime + 0.05);
  EXPECT_FLOAT_EQ(Alpha(), 0);
  EXPECT_TRUE(warning->IsHidden());
  EXPECT_FALSE(warning->IsSwinging());
}

TEST_F(BufferFullWarningTest, SuspendedAwayFromItsScreenItWaitsUntilTheCameraRestsThere) {
  warning->Suspend();  // the camera is on the first screen
  // Longer than twice the fade time, so a fade started too early would already be visible in
  // alpha.
  world.RunFor(0.5);
  EXPECT_FLOAT_EQ(Alpha(), 0);
  EXPECT_FALSE(warning->IsSwinging());

  // The event is raised directly instead of through MoveToLastScreen, because that helper returns
  // only on arrival and the check below needs the camera on its way.
  upgrades->GetUpgradeListItem(UI::ListItems::UpgradeType::SmeltersUnlock).LevelIncreased().Raise();
  world.Step(3);
  EXPECT_FLOAT_EQ(Alpha(), 0) << "nothing while the camera travels";
  ASSERT_TRUE(world.RunUntil([this] { return RestsOnLastScreen(); }, 5));
  world.RunFor(AppearTime + 0.05);
  EXPECT_FLOAT_EQ(Alpha(), 1) << "fades in once the camera rests on its screen";
  EXPECT_TRUE(warning->IsSwinging());
}

TEST_F(BufferFullWarningTest, SuspendedWhileTheCameraMovesToItsScreenItShowsOnArrival) {
  StartSwipeToLastScreen();
  // Without this precondition the test could pass as a plain suspend at rest.
  ASSERT_TRUE(camera->IsMoving());
  warning->Suspend();
  world.Step(3);
  EXPECT_FLOAT_EQ(Alpha(), 0);
  // Letting go ends the drag and leaves the camera to settle on a screen. Which one is asserted
  // below, before alpha is read.
  touch->MouseButtonUpClick.Raise({});
  ASSERT_TRUE(world.RunUntil([this] { return !camera->IsMoving(); }, 5));
  ASSERT_EQ(camera->CurrentGameScreen(), screens[2]);
  world.RunFor(AppearTime + 0.05);
  EXPECT_FLOAT_EQ(Alpha(), 1);
}

TEST_F(BufferFullWarningTest, ASecondSuspendAndASecondShowLeaveOneSwingLoop) {
  ShowOnLastScreen();
  world.Step();
  // ActiveCount covers the whole engine, not just the warning, so only its change between two
  // quiet moments tells whether a loop was added.
  const std::size_t routines = world.Engine().Routines().ActiveCount();
  const float x = X();
  warning->Suspend();
  world.Step();
  EXPECT_NE(X(), x) << "the swing goes on where it was";
  EXPECT_EQ(world.Engine().Routines().ActiveCount(), routines);

  camera->ActiveScreenChange.Raise(*screens[2]);  // shown again without a hide between
  // Waits out the second fade, so that a fade routine still running is not mistaken for a second
  // swing loop.
  world.RunFor(AppearTime + 0.05);
  EXPECT_TRUE(warning->IsSwinging());
  EXPECT_EQ(world.Engine().Routines().ActiveCount(), routines) << "the old loop was disposed";
}

TEST_F(BufferFullWarningTest, ACameraMoveOrAnotherScreenHidesItWhileStillSuspended) {
  ShowOnLastScreen();
  // Raised by hand: the warning must hide on the event itself, and the camera has not travelled
  // anywhere.
  camera->StartMoveCamera.Raise();
  world.RunFor(AppearTime + 0.05);
  EXPECT_FLOAT_EQ(Alpha(), 0);
  EXPECT_FALSE(warning->IsSwinging());
  EXPECT_TRUE(warning->IsSuspended());
  // The picture must have stopped more than 0.25 to the right of home. Otherwise the check that
  // the next show starts from home would prove nothing.
  ASSERT_GT(X(), home + MoveLen / 2) << "stopped mid-swing, where the hide found it";

  camera->ActiveScreenChange.Raise(*screens[2]);
  // Read with no step after the event, so the position has to be reset inside the event handler.
  EXPECT_NEAR(X(), home, 0.01) << "a show after a full hide starts from the picture's place";
  world.RunFor(AppearTime + 0.05);
  EXPECT_FLOAT_EQ(Alpha(), 1);
  // Announces the first screen with no camera travel, and the warning must hide although
  // production is still suspended.
  camera->ActiveScreenChange.Raise(*screens[0]);
  world.RunFor(AppearTime + 0.05);
  EXPECT_FLOAT_EQ(Alpha(), 0);
}

}  // namespace

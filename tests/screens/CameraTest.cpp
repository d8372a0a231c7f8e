// The camera's state machine over two reachable screens at x = -6 and 6 with an unreachable
// intermediate zone between them, driven by the touch surface's events.
#include "screens/CameraController.h"

#include "platform/SceneObject.h"
#include "platform/data/DataError.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/FieldReader.h"
#include "platform/data/Json.h"
#include "platform/data/Registry.h"
#include "progression/UpgradeSettings.h"
#include "progression/UpgradeTypeListItem.h"
#include "screens/CameraSettings.h"
#include "screens/GameScreenController.h"
#include "screens/GameScreenSetting.h"
#include "screens/GameScreensManager.h"
#include "screens/TouchArea.h"
#include "support/DesignerDataHelpers.h"
#include "support/ScreenStrip.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Game::Camera::CameraController;
using Game::Camera::CameraSettings;
using Game::Camera::CameraStates::CameraStateEnum;
using Game::GameScreen::GameScreenController;
using Game::GameScreen::GameScreenSetting;
using Game::GameScreen::GameScreensManager;
using Game::GameScreen::TouchArea;
using Settings::UI::Tabs::UpgradeSettings;

// Parses a settings record from JSON and fails the test on any reading error. The entries of
// allUpgrades are records of their own, so their type is registered first. EXPECT is used because
// gtest's ASSERT cannot return from a function with a result; after an error the test therefore
// runs on with whatever record came back.
template <typename T>
std::unique_ptr<T> Read(const std::string& json) {
  platform::Registry registry;
  registry.AddRecord<UI::ListItems::UpgradeTypeListItem>();
  std::vector<std::string> errors;
  auto record = testing_support::ReadRecord<T>(registry, json, &errors);
  EXPECT_EQ(errors, std::vector<std::string>{});
  return record;
}

// Half a world unit per pixel of drag per frame: a drag of -2 pixels moves the camera 1 unit right.
constexpr const char* SettingsJson = R"({"sensitivity": 0.5, "minSpeedSnapThreshold": 1,
  "speedDecreaseRate": 60, "snapToScreenTime": 0.5})";

// Unlock() looks up the SmeltersUnlock entry, so the list must keep it.
constexpr const char* UpgradesJson = R"({"tabSprite": "tab", "selectedTabSprite": "tabOn", "allUpgrades": [
  {"upgradeType": "OfflineIncome", "upgrades": [{"level": 0, "priceOfLevelUp": 1, "value": 0}]},
  {"upgradeType": "PieceSpawnInterval", "upgrades": [{"level": 0, "priceOfLevelUp": 1, "value": 0}]},
  {"upgradeType": "Gravity", "upgrades": [{"level": 0, "priceOfLevelUp": 1, "value": 0}]},
  {"upgradeType": "SmeltersUnlock", "upgrades": [{"level": 0, "priceOfLevelUp": 1000, "value": 0},
                                                 {"level": 1, "priceOfLevelUp": 0, "value": 1}]}]})";

class CameraTest : public ::testing::Test {
 protected:
  // The order matters. The camera gets its references while switched off, wakes before the screens
  // are laid out, and takes its place once the strip is switched on last. The opposite order has
  // its own test at the end.
  CameraTest() : settings(Read<CameraSettings>(SettingsJson)), upgrades(Read<UpgradeSettings>(UpgradesJson)) {
    platform::Engine& engine = world.Engine();
    testing_support::ScreenStrip strip(engine);
    platform::SceneObject& root = *strip.root;
    manager = strip.manager;
    screens = strip.screens;

    touch = &engine.CreateObject("TouchArea").AddComponent<TouchArea>();
    cameraObject = &engine.CreateObject("Main Camera");
    cameraObject->SetActive(false);
    controller = &cameraObject->AddComponent<CameraController>();
    controller->SetReferences(manager, touch, settings.get(), upgrades.get());
    cameraObject->SetActive(true);
    // Subscribed before the strip wakes, so a report sent while the camera is first placed would
    // land in arrivals. The unlock test expects exactly one entry without clearing the list, so
    // that first placement must stay silent.
    controller->ActiveScreenChange.Subscribe([this](GameScreenController& s) { arrivals.push_back(&s); });
    controller->StartMoveCamera.Subscribe([this] { ++starts; });
    root.SetActive(true);
  }

  float X() const { return cameraObject->GetTransform().Position().x; }
  void Press() { touch->MouseButtonDownClick.Raise({}); }
  void Release() { touch->MouseButtonUpClick.Raise({}); }
  // One frame of finger movement of dx pixels.
  void DragFrame(float dx) {
    // Raised before the step, so the frame that follows already works with this movement.
    touch->Drag.Raise({dx, 0});
    world.Step();
  }
  bool Rests() const { return controller->CurrentState() == CameraStateEnum::None; }
  // Raises the item's event directly, without buying the level or paying its price.
  void Unlock() { upgrades->GetUpgradeListItem(UI::ListItems::UpgradeType::SmeltersUnlock).LevelIncreased().Raise(); }

  // Settings outlive the scene, as the engine's settings do.
  std::unique_ptr<CameraSettings> settings;
  std::unique_ptr<UpgradeSettings> upgrades;
  // Members are destroyed in reverse order, so the world and the controller in it go before the
  // two settings records above. The controller was given raw pointers to those; declaring the
  // world first would leave them dangling during teardown.
  testing_support::TestWorld world;
  GameScreensManager* manager = nullptr;
  std::vector<GameScreenController*> screens;
  TouchArea* touch = nullptr;
  platform::SceneObject* cameraObject = nullptr;
  CameraController* controller = nullptr;
  // Screens reported by ActiveScreenChange, in order of arrival.
  std::vector<GameScreenController*> arrivals;
  int starts = 0;
};

TEST_F(CameraTest, StartsRestingOnTheFirstReachableScreen) {
  EXPECT_EQ(controller->CurrentGameScreen(), screens[0]);
  EXPECT_EQ(cameraObject->GetTransform().Position(), (platform::Vector3{-6, 0, -10}));
  EXPECT_TRUE(Rests());
  EXPECT_FALSE(controller->IsMoving());
}

TEST_F(CameraTest, AFingerHeldStillBeforeReleaseSnapsToTheNearestReachableScreen) {
  struct Case {
    const char* name;
    float dx;    // pixels per frame
    int frames;  // frames of dragging
    float xAtRelease;
    int screen;  // index of the screen it comes to rest on
  };
  // Each frame of -2 pixels moves the camera 1 unit right from -6. Seven frames end at 1, which is
  // 5 from the right screen and 7 from the left, so index 2 wins; six end at 0, a tie that goes to
  // the earlier screen. Thirty frames would reach 24 but stop at the right end, 6. Index 1 is the
  // unreachable zone and is no valid result.
  const Case cases[] = {
      {"past the middle", -2, 7, 1, 2},      {"exactly between: the earlier screen", -2, 6, 0, 0},
      {"short of the middle", -2, 5, -1, 0}, {"held at the right end", -2, 30, 6, 2},
      {"held at the left end", 2, 5, -6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one camera, so its position and the recorded events are reset by hand. The
    // controller still remembers the screen of the previous case. Two cases in a row end on screen
    // 0 and each expects a report, so arriving counts even when the screen has not changed.
    cameraObject->GetTransform().SetPosition({-6, 0, -10});
    arrivals.clear();
    starts = 0;
    Press();
    for (int i = 0; i < c.frames; ++i) {
      DragFrame(c.dx);
      EXPECT_GE(X(), -6);
      EXPECT_LE(X(), 6);
    }
    EXPECT_FLOAT_EQ(X(), c.xAtRelease);
    // One start for the whole drag, however many frames it lasts.
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(controller->IsMoving());
    DragFrame(0);  // the finger rests: speed 0
    Release();
    world.Step();
    // A speed of 0 is under the snap threshold of 1, so within one frame of the release the camera
    // is snapping instead of coasting.
    EXPECT_EQ(controller->CurrentState(), CameraStateEnum::SnapToScreen);
    ASSERT_TRUE(world.RunUntil([this] { return Rests(); }, 2));
    EXPECT_FLOAT_EQ(X(), screens[c.screen]->Position().x);
    EXPECT_EQ(arrivals, std::vector<GameScreenController*>{screens[c.screen]});
    EXPECT_EQ(controller->CurrentGameScreen(), screens[c.screen]);
    EXPECT_FALSE(controller->IsMoving());
  }
}

TEST_F(CameraTest, AFlickCoastsForAboutHalfASecondThenSnaps) {
  Press();
  // The drag asks for 15 units, from -6 to 9, and is cut off at 6. Coasting goes by the drag's
  // speed and not by the distance left, so it still runs its time at the edge.
  DragFrame(-30);  // speed 30; the camera reaches the right end at once
  Release();
  int coastingFrames = 0;
  // The limit of 100 ends the loop if the speed never falls. If the camera does not coast at all,
  // the count stays 0 and the lower bound below catches it.
  while (controller->CurrentState() == CameraStateEnum::InertiaMove && coastingFrames < 100) {
    world.Step();
    ++coastingFrames;
  }
  // 30 units of speed lost at 60 per second, under the threshold of 1 after about 30 frames.
  EXPECT_GE(coastingFrames, 29);
  // At 60 frames a second each frame takes 1 off the speed, which passes the threshold around
  // frame 29 or 30; the bounds leave room for rounding.
  EXPECT_LE(coastingFrames, 31);
  EXPECT_EQ(controller->CurrentState(), CameraStateEnum::SnapToScreen);
  ASSERT_TRUE(world.RunUntil([this] { return Rests(); }, 2));
  EXPECT_EQ(controller->CurrentGameScreen(), screens[2]);
}

TEST_F(CameraTest, AJitterBelowTheDragThresholdDoesNotStartAMove) {
  Press();
  // Half a unit per pixel would make this 0.015 units, and the next drag 0.02 to the right. The
  // final check at -6 would notice if the second were left standing.
  DragFrame(0.03f);
  DragFrame(-0.04f);
  EXPECT_EQ(starts, 0);
  EXPECT_FALSE(controller->IsMoving());
  Release();
  ASSERT_TRUE(world.RunUntil([this] { return Rests(); }, 2));
  EXPECT_FLOAT_EQ(X(), -6);
}

TEST_F(CameraTest, APressDuringASnapStopsItWhereItIsAndStaysMoving) {
  Press();
  // Three frames bring the camera to -3, nearer to the left screen, so the snap heads back to -6
  // and must be strictly between the two when it is interrupted.
  for (int i = 0; i < 3; ++i) DragFrame(-2);
  DragFrame(0);
  Release();
  world.Step(5);  // part of the way back to -6
  const float stoppedAt = X();
  EXPECT_LT(stoppedAt, -3);
  EXPECT_GT(stoppedAt, -6);
  Press();
  // Longer than the half second a snap takes, so a snap that carried on would have arrived and
  // been reported. The finger is still down, which is why the camera counts as moving.
  world.Step(60);
  EXPECT_FLOAT_EQ(X(), stoppedAt);
  EXPECT_TRUE(arrivals.empty());
  EXPECT_TRUE(controller->IsMoving());
}

TEST_F(CameraTest, UnlockingTheSecondScreenDrivesTheCameraThereAndReportsIt) {
  Unlock();
  // The state changes inside the event itself, before any frame has run.
  EXPECT_EQ(controller->CurrentState(), CameraStateEnum::ForceToScreen);
  ASSERT_TRUE(world.RunUntil([this] { return Rests(); }, 2));
  EXPECT_EQ(cameraObject->GetTransform().Position(), (platform::Vector3{6, 0, -10}));
  EXPECT_EQ(arrivals, std::vector<GameScreenController*>{screens[2]});
  // StartMoveCamera belongs to drags; a listener waiting for it hears nothing of a forced move.
  EXPECT_EQ(starts, 0);
  EXPECT_FALSE(controller->IsMoving());
}

TEST_F(CameraTest, TouchingDuringTheForcedMoveCancelsIt) {
  Unlock();
  world.Step(5);
  const float stoppedAt = X();
  EXPECT_GT(stoppedAt, -6);
  EXPECT_LT(stoppedAt, 6);
  Press();
  world.Step(60);
  EXPECT_FLOAT_EQ(X(), stoppedAt);
  EXPECT_TRUE(arrivals.empty());
}

TEST_F(CameraTest, ADisabledCameraIgnoresTouchAndDropsItsListeners) {
  Press();
  DragFrame(-2);
  // Switched off in the middle of a drag: the state falls back to None at once, and the fixture's
  // own two listeners are dropped too, so arrivals and starts record nothing from here on.
  controller->SetEnabled(false);
  EXPECT_TRUE(Rests());
  EXPECT_FALSE(controller->ActiveScreenChange.HasSubscribers());
  EXPECT_FALSE(controller->StartMoveCamera.HasSubscribers());
  const float x = X();
  Press();
  DragFrame(-2);
  Unlock();
  world.Step(60);
  EXPECT_FLOAT_EQ(X(), x);

  // Switched on again it answers touch as before.
  controller->SetEnabled(true);
  Press();
  DragFrame(-2);
  // The camera carries on from where it stood. Had it been put back on the first screen, this drag
  // would end at -5 and not at -4.
  EXPECT_FLOAT_EQ(X(), x + 1);
}

TEST_F(CameraTest, AStateOutsideTheEnumerationIsRejected) {
  try {
    // The value must be refused before the current state is touched, since the camera still has to
    // be resting afterwards.
    controller->SetNewState(static_cast<CameraStateEnum>(9));
    FAIL() << "no error";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "cameraStateEnum");
  }
  EXPECT_TRUE(Rests());
}

// Before the screens exist there is nothing to rest on, so touches are ignored.
TEST(CameraBeforeScreensTest, TouchIsIgnoredUntilTheScreensExist) {
  auto settings = Read<CameraSettings>(SettingsJson);
  testing_support::TestWorld world;
  platform::SceneObject& root = world.Engine().CreateObject("GameScreens");
  // Never switched on in this test, so the manager lays out no screens.
  root.SetActive(false);
  auto& manager = root.AddComponent<GameScreensManager>();
  auto& touch = world.Engine().CreateObject("TouchArea").AddComponent<TouchArea>();
  platform::SceneObject& cameraObject = world.Engine().CreateObject("Main Camera");
  cameraObject.SetActive(false);
  auto& controller = cameraObject.AddComponent<CameraController>();
  // No upgrade settings are given; the controller has to wake without them.
  controller.SetReferences(&manager, &touch, settings.get(), nullptr);
  cameraObject.SetActive(true);
  touch.MouseButtonDownClick.Raise({});
  EXPECT_EQ(controller.CurrentState(), CameraStateEnum::None);
  EXPECT_EQ(controller.CurrentGameScreen(), nullptr);
}

}  // namespace

namespace {

// Scene order is the engine's: a camera switched on after the screens were laid out still
// takes its place on the first reachable screen.
TEST(CameraLateStartTest, ACameraEnabledAfterTheLayoutCatchesUp) {
  auto settings = Read<CameraSettings>(SettingsJson);
  testing_support::TestWorld world;
  platform::SceneObject& root = world.Engine().CreateObject("GameScreens");
  root.SetActive(false);
  auto& manager = root.AddComponent<GameScreensManager>();
  auto& unreachable = world.Engine().CreateObject("Zone", &root).AddComponent<GameScreenController>();
  auto& screen = world.Engine().CreateObject("Screen", &root).AddComponent<GameScreenController>();
  // The strip is 4 + 10 = 14 wide and starts at -7. The zone takes -7 to -3 and the screen -3 to
  // 7, which puts the screen's centre, and so the camera, at 2.
  manager.SetGameScreens({GameScreenSetting(&unreachable, false, false, 4, 8, false),
                          GameScreenSetting(&screen, false, false, 10, 8, true)});
  root.SetActive(true);

  auto& touch = world.Engine().CreateObject("TouchArea").AddComponent<TouchArea>();
  platform::SceneObject& cameraObject = world.Engine().CreateObject("Main Camera");
  cameraObject.SetActive(false);
  auto& controller = cameraObject.AddComponent<CameraController>();
  controller.SetReferences(&manager, &touch, settings.get(), nullptr);
  cameraObject.SetActive(true);

  EXPECT_EQ(controller.CurrentGameScreen(), &screen);
  EXPECT_EQ(cameraObject.GetTransform().Position(), (platform::Vector3{2, 0, -10}));

  // One reachable screen: the camera's range is a point, so a drag cannot move it.
  touch.MouseButtonDownClick.Raise({});
  // Would be 20 units to the right if the range allowed it.
  touch.Drag.Raise({-40, 0});
  world.Step();
  EXPECT_FLOAT_EQ(cameraObject.GetTransform().Position().x, 2);
}

}  // namespace

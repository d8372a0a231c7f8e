// The host bridge in the real scene: the scene's load goes to the host, and the camera's drive to
// the smelter hall after the unlock sends the second-screen message once, from the camera's own
// resting places (the screen messages' windows sit around our screens' centres).
#include "core/GameData.h"
#include "core/Preloader.h"
#include "host/MoveCameraAds.h"
#include "platform/SceneObject.h"
#include "platform/host/Host.h"
#include "platform/ui/Button.h"
#include "scene/GameScene.h"
#include "screens/CameraController.h"
#include "screens/GameScreenController.h"
#include "support/TestWorld.h"
#include "ui/BottomList/ButtonsRowController.h"
#include "ui/BottomList/SmelterButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kAssets = std::filesystem::path(OREWORKS_SOURCE_DIR) / "assets";

class Recorder : public platform::HostBackend {
 public:
  // Keeps a reference to the test's own vector, because the recorder itself is handed over to the
  // host by unique_ptr while the test still has to read the messages.
  explicit Recorder(std::vector<std::string>& sent) : sent(sent) {}
  bool Start(std::string&) override { return true; }
  void Invoke(std::string_view message) override { sent.emplace_back(message); }
  // Adds no calls, so nothing comes back from the host side and the test sees only what the game
  // sends.
  void Poll(std::vector<platform::HostCall>&) override {}
  std::vector<std::string>& sent;
};

TEST(HostScene, TheLoadAndTheDriveToTheHallReachTheHost) {
  testing_support::TestWorld world;
  std::vector<std::string> sent;
  // Installed before the load, so that the message sent for it cannot go by unrecorded.
  platform::Host::Of(world.Engine()).SetBackend(std::make_unique<Recorder>(sent));
  GameData::SetMoney(5000, MoneyType::Money);
  world.Engine().Store().SetInt("CurrentLevel", 50);  // past the unlock's level lock
  scene::GameScene::Load(world.Engine(), kAssets);
  ASSERT_TRUE(world.RunUntil(Game::Preloader::HasLogoHided, 5));
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "LoadGame"), 1);

  auto* ads = world.Engine().GetScene().FindObjectOfType<MoveCameraAds>();
  ASSERT_NE(ads, nullptr);
  const float restX = ads->Object().GetTransform().Position().x;
  // The window is a range packed into a vector: x is its lower end and y its upper one, both
  // exclusive.
  EXPECT_TRUE(ads->firstScreenWindow.x < restX && restX < ads->firstScreenWindow.y) << restX;

  auto* row = world.Engine().GetScene().FindObjectOfType<UI::BottomList::Buttons::ButtonsRowController>();
  ASSERT_NE(row, nullptr);
  // The row holds buttons of several kinds, so the cast picks out the smelter's. Raising its click
  // event runs the handlers directly, with no pointer input or hit test involved.
  for (auto* button : row->AllButtons())
    if (auto* unlock = dynamic_cast<UI::BottomList::Buttons::SmelterButton*>(button))
      unlock->UpgradeButtonControl()->OnClick().Raise();
  auto* camera = world.Engine().GetScene().FindObjectOfType<Game::Camera::CameraController>();
  // The current screen can be null, so it is checked before its index. Waiting for the movement to
  // end matters because the position read below must be a resting place, not a point on the way.
  ASSERT_TRUE(world.RunUntil(
      [&] { return camera->CurrentGameScreen() && camera->CurrentGameScreen()->Index() == 2 && !camera->IsMoving(); },
      5));
  // One more second leaves room for a late message and also for a wrong repeat, which the exact
  // count of 1 would catch.
  world.RunFor(1);
  const float hallX = ads->Object().GetTransform().Position().x;
  EXPECT_TRUE(ads->secondScreenWindow.x < hallX && hallX < ads->secondScreenWindow.y) << hallX;
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "Clickscene2"), 1);
  // The camera started inside the first screen's window, but resting there must not count as a
  // move to it.
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "Clickscene1"), 0);
}

}  // namespace

// The strip of game screens laid out around the origin, with their masks, layers and bounds.
#include "screens/CameraUtils.h"
#include "screens/GameScreenController.h"
#include "screens/GameScreenSetting.h"
#include "screens/GameScreensManager.h"
#include "screens/IGameScreenComponent.h"

#include "platform/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Game::GameScreen::GameScreenController;
using Game::GameScreen::GameScreenSetting;
using Game::GameScreen::GameScreensManager;
using platform::Rect;
using platform::Vector2;

// Stands in for a screen component and keeps every rectangle it is handed, so a test can check how
// often it was told as well as what.
class BoundsProbe : public platform::Component, public Game::GameScreen::IGameScreenComponent {
 public:
  static constexpr std::string_view TypeName = "BoundsProbe";
  void SetGameScreenBounds(const Rect& bounds) override { received.push_back(bounds); }
  std::vector<Rect> received;
};

struct ScreenSpec {
  float width;
  float height;
  std::string layer;
  bool reachable = true;
};

class GameScreensTest : public ::testing::Test {
 protected:
  // Lays out screens of fixed sizes under one manager, as a scene does when it wakes.
  void Build(const std::vector<ScreenSpec>& specs) {
    // The root stays switched off until Wake(), so a test can still add objects and components
    // that the layout has to find.
    platform::SceneObject& root = world.Engine().CreateObject("GameScreens");
    root.SetActive(false);
    manager = &root.AddComponent<GameScreensManager>();
    std::vector<GameScreenSetting> settings;
    for (std::size_t i = 0; i < specs.size(); ++i) {
      platform::SceneObject& screenObject = world.Engine().CreateObject("Screen" + std::to_string(i), &root);
      platform::SceneObject& maskObject = world.Engine().CreateObject("Mask", &screenObject);
      auto& mask = maskObject.AddComponent<platform::SpriteMask>();
      auto& screen = screenObject.AddComponent<GameScreenController>();
      // The index given here is the position in specs, which the tests read back through Index().
      screen.Configure(&mask, specs[i].layer, static_cast<int>(i));
      masks.push_back(&mask);
      screens.push_back(&screen);
      settings.emplace_back(&screen, false, false, specs[i].width, specs[i].height, specs[i].reachable);
    }
    manager->SetGameScreens(std::move(settings));
    // Subscribed before waking, because the list is announced during the layout.
    manager->GameScreensCreated.Subscribe([this](const std::vector<GameScreenController*>& list) { announced = list; });
  }

  // Runs the layout. Build must come first, as manager is null until then.
  void Wake() { manager->Object().SetActive(true); }

  testing_support::TestWorld world;
  GameScreensManager* manager = nullptr;
  std::vector<GameScreenController*> screens;
  std::vector<platform::SpriteMask*> masks;
  std::vector<GameScreenController*> announced;
};

TEST_F(GameScreensTest, ScreensLieEdgeToEdgeAroundTheOrigin) {
  // The widths add up to 22, so the strip runs from -11 to 11 and the centres fall at -6, 0 and 6.
  // Its height is that of the tallest screen, 8; the lower middle screen keeps its own 4.
  Build({{10, 8, "Screen 1"}, {2, 4, "Game Screen Intermediate", false}, {10, 8, "Screen 2"}});
  BoundsProbe& probe = screens[0]->Object().AddComponent<BoundsProbe>();
  Wake();

  EXPECT_EQ(manager->Size(), (Vector2{22, 8}));
  EXPECT_FLOAT_EQ(manager->IntermediateZoneWidth(), 2);
  ASSERT_EQ(announced, screens);
  const float centres[] = {-6, 0, 6};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(screens[i]->Position(), (Vector2{centres[i], 0})) << i;
    EXPECT_FLOAT_EQ(screens[i]->Object().GetTransform().Position().z, 0) << i;
  }
  EXPECT_EQ(screens[1]->Size(), (Vector2{2, 4}));
  EXPECT_TRUE(screens[0]->IsReachable());
  EXPECT_FALSE(screens[1]->IsReachable());
  EXPECT_EQ(screens[2]->Index(), 2);

  // The first screen's components get its world rectangle once.
  ASSERT_EQ(probe.received.size(), 1u);
  // Centre -6 with half of 10 and half of 8 to each side, given as left, bottom, right, top.
  EXPECT_EQ(probe.received[0], (Rect{-11, -4, -1, 4}));

  // Each mask covers its screen and clips only its own layer, orders -100 to 100.
  const platform::SpriteMask& mask = *masks[2];
  EXPECT_EQ(mask.Object().GetTransform().LocalScale(), (platform::Vector3{10, 8, 0}));
  EXPECT_TRUE(mask.CustomRange());
  // Layers are compared by their place in this list: 2 is this mask's own "Screen 2" and 1 is the
  // layer of the first screen, which it must leave alone.
  platform::SortingLayers layers;
  ASSERT_EQ(layers.Set({"Default", "Screen 1", "Screen 2"}), "");
  const platform::SpriteMask::Range range = mask.ResolveRange(layers);
  EXPECT_TRUE(range.Covers(2, -100));
  EXPECT_TRUE(range.Covers(2, 100));
  EXPECT_FALSE(range.Covers(2, 101));
  EXPECT_FALSE(range.Covers(1, 0));
  // The third screen is centred at 6, so its mask spans 1 to 11.
  EXPECT_EQ(mask.WorldRect(), (Rect{1, -4, 11, 4}));
}

TEST_F(GameScreensTest, ASingleScreenIsCentredAndNoIntermediateZoneIsZeroWide) {
  Build({{7, 5, "Screen 1"}});
  Wake();
  EXPECT_EQ(screens[0]->Position(), (Vector2{0, 0}));
  EXPECT_FLOAT_EQ(manager->IntermediateZoneWidth(), 0);
  EXPECT_EQ(announced.size(), 1u);
}

TEST_F(GameScreensTest, PicturesTakeTheScreenLayerAFrameLaterExceptAlwaysOnTop) {
  Build({{10, 8, "Screen 1"}});
  platform::SceneObject& child = world.Engine().CreateObject("Press", &screens[0]->Object());
  auto& plain = child.AddComponent<platform::SpriteRenderer>();
  auto& onTop = world.Engine().CreateObject("Badge", &child).AddComponent<platform::SpriteRenderer>();
  // Set before waking, since the layer a picture already has decides whether it is left alone.
  onTop.SetSortingLayer("Always On Top");
  Wake();
  // The layer change comes a frame after the layout, so checking straight after Wake() would be
  // too early.
  world.Step(2);
  EXPECT_EQ(plain.SortingLayer(), "Screen 1");
  EXPECT_EQ(onTop.SortingLayer(), "Always On Top");
}

TEST_F(GameScreensTest, InactiveScreenComponentsGetNoBounds) {
  Build({{10, 8, "Screen 1"}});
  platform::SceneObject& off = world.Engine().CreateObject("Off", &screens[0]->Object());
  BoundsProbe& probe = off.AddComponent<BoundsProbe>();
  // Switched off by itself, so it stays inactive when the root above it wakes.
  off.SetActive(false);
  Wake();
  EXPECT_TRUE(probe.received.empty());
}

}  // namespace

namespace {

TEST_F(GameScreensTest, InheritedSidesTakeTheMainCamerasView) {
  auto& camera = world.Engine().CreateObject("Main Camera").AddComponent<platform::Camera>();
  // A half height of 4 gives a view 8 units high. The camera has to exist before the strip wakes,
  // because the layout takes the width from it.
  camera.SetOrthographicSize(4);
  platform::SceneObject& root = world.Engine().CreateObject("Strip");
  root.SetActive(false);
  auto& strip = root.AddComponent<GameScreensManager>();
  auto& screen = world.Engine().CreateObject("Screen", &root).AddComponent<GameScreenController>();
  // The width is inherited and replaces the 0 given here, while the height of 3 is the screen's
  // own.
  strip.SetGameScreens({GameScreenSetting(&screen, true, false, 0, 3, true)});
  root.SetActive(true);
  const Vector2 view = Game::Camera::CameraUtils::Bounds(camera).Size();
  EXPECT_FLOAT_EQ(view.y, 8);
  // Without this check a view of zero width would match the 0 passed in, and the comparisons below
  // would prove nothing about inheriting.
  EXPECT_GT(view.x, 0);
  EXPECT_EQ(screen.Size(), (Vector2{view.x, 3}));
  EXPECT_EQ(strip.Size(), (Vector2{view.x, 3}));
}

}  // namespace

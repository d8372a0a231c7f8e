// The touch surface driven by synthetic pointer reports through the interface's event system.
#include "screens/TouchArea.h"

#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Game::GameScreen::TouchArea;
using platform::Vector2;
using platform::Vector3;

// Events are compared as text, and std::to_string writes six decimals, so 960/1080 is matched as
// "0.888889" and smaller float differences don't count.
std::string Text(const char* name, Vector3 v) {
  return std::string(name) + "(" + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z) + ")";
}

// A 1080 x 1920 screen with a full-screen transparent surface; every event it raises is logged.
class TouchAreaTest : public ::testing::Test {
 protected:
  TouchAreaTest() : ui(platform::ui::UiSystem::Of(world.Engine())) {
    ui.SetContentSize(Vector2{1080, 1920});
    platform::SceneObject& canvasObject = world.Engine().CreateObject("Canvas");
    canvasObject.AddComponent<platform::ui::Canvas>();
    canvasObject.AddComponent<platform::ui::CanvasScaler>();
    platform::SceneObject& surface = world.Engine().CreateObject("TouchArea", &canvasObject);
    auto& rect = surface.AddComponent<platform::ui::RectTransform>();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    surface.AddComponent<platform::ui::Image>().SetColor({1, 1, 1, 0});
    touch = &surface.AddComponent<TouchArea>();

    // All events are subscribed before the first frame, and they share one log, so a test checks
    // the order between different events as well as their values.
    Note(touch->MouseButtonClick, "click");
    Note(touch->MouseButtonClickScreen, "clickScreen");
    Note(touch->MouseButtonDownClick, "down");
    Note(touch->MouseButtonDownClickScreen, "downScreen");
    Note(touch->MouseButtonUpClick, "up");
    Note(touch->MouseButtonUpClickScreen, "upScreen");
    touch->Drag.Subscribe([this](Vector2 d) { drags.push_back(d); });
    world.Step();
  }

  void Note(platform::Event<Vector3>& event, const char* name) {
    // Only the pointer to the name is captured, so it must outlive the subscription; the string
    // literals passed above do.
    event.Subscribe([this, name](Vector3 v) { log.push_back(Text(name, v)); });
  }

  // Must stay ahead of ui: members are initialised in declaration order, and ui is taken from this
  // world's engine.
  testing_support::TestWorld world;
  platform::ui::UiSystem& ui;
  TouchArea* touch = nullptr;
  std::vector<std::string> log;
  std::vector<Vector2> drags;
};

TEST_F(TouchAreaTest, ATapReportsPixelsThenPositionNormalisedByTheScreenWidth) {
  ui.Events().PointerDown({540, 960});
  ui.Events().PointerUp({540, 960});
  world.Step();
  const Vector3 pixels{540, 960, 0};
  // Both axes are divided by the width, 1080, so x stays within 0..1 while y reaches 1920/1080,
  // about 1.78, at the far edge.
  const Vector3 normalised{0.5f, 960.0f / 1080.0f, 0};
  // No tap sound exists, and the tap events are raised all the same.
  EXPECT_EQ(log,
            (std::vector<std::string>{Text("downScreen", pixels), Text("down", normalised), Text("upScreen", pixels),
                                      Text("up", normalised), Text("clickScreen", pixels), Text("click", normalised)}));
  EXPECT_FALSE(touch->IsPointerDown());
}

TEST_F(TouchAreaTest, SimulateClickTapsAtThePointersCurrentPosition) {
  // No button is pressed: the move only places the pointer and must log nothing. By width,
  // 108/1080 is 0.1 and 216/1080 is 0.2. The click pair arrives without down or up events and
  // without another frame.
  ui.Events().PointerMove({108, 216});
  world.Step();
  touch->SimulateClick();
  EXPECT_EQ(log, (std::vector<std::string>{Text("clickScreen", {108, 216, 0}), Text("click", {0.1f, 0.2f, 0})}));
}

TEST_F(TouchAreaTest, ARestingPressReportsZeroMovementEveryFrameAndADragItsDelta) {
  ui.Events().PointerDown({100, 100});
  world.Step();
  EXPECT_TRUE(touch->IsPointerDown());
  world.Step(3);
  EXPECT_EQ(drags, std::vector<Vector2>(4, Vector2{0, 0})) << "the press frame and three still frames";

  drags.clear();
  ui.Events().PointerMove({160, 100});
  world.Step();
  EXPECT_EQ(drags, (std::vector<Vector2>{{60, 0}})) << "a frame with movement reports no extra zero";
  world.Step();
  EXPECT_EQ(drags, (std::vector<Vector2>{{60, 0}, {0, 0}})) << "the finger stopped";

  drags.clear();
  // Drops the entries of the press, so that only what the release raises is compared.
  log.clear();
  ui.Events().PointerUp({160, 100});
  // The second frame would expose a zero movement still reported after the release.
  world.Step(2);
  EXPECT_TRUE(drags.empty()) << "released";
  EXPECT_EQ(log,
            (std::vector<std::string>{Text("upScreen", {160, 100, 0}), Text("up", {160.0f / 1080, 100.0f / 1080, 0})}))
      << "a drag is never a tap";
}

TEST_F(TouchAreaTest, ASurfaceSwitchedOffMidPressStopsReportingZeroMovement) {
  ui.Events().PointerDown({100, 100});
  world.Step();
  // Off and on again with no frame between: switching off alone has to forget the press, because
  // the surface is enabled again by the time the next frame runs.
  touch->SetEnabled(false);
  touch->SetEnabled(true);
  drags.clear();
  world.Step(2);
  EXPECT_TRUE(drags.empty());
}

}  // namespace

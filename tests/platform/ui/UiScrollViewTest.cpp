// Scroll views headless: dragging, coasting, bounds, scrolling to a position, the wheel.
#include "UiTestScene.h"

#include "platform/ui/ScrollView.h"

namespace ui_test {
namespace {

// A 300 x 200 view in the middle of the screen (x 120..420) onto a row 1200 long that starts at
// the view's left edge: the row can move 900 to the left.
class UiScrollView : public ::testing::Test {
 protected:
  UiScrollView() {
    Image& view = scene.AddImage("view", nullptr, {270, 480}, {300, 200}, {1, 1, 1, 0.1f});
    scroll = &view.Object().AddComponent<ScrollView>();
    scroll->SetVertical(false);
    content = &scene.Add("row", &view.Object(), {0, 0}, {0, 1}, {0, 0.5f}, {}, {1200, 0});
    scroll->SetContent(content);
    scroll->OnValueChanged().Subscribe([this](Vector2 p) { changes.push_back(p); });
    scene.Step();
  }
  float X() const { return content->AnchoredPosition().x; }
  // Presses in the view and drags by `step` per frame for `frames` frames, then lets go.
  void Fling(float step, int frames) {
    EventSystem& events = scene.ui.Events();
    Vector2 at{270, 480};
    events.PointerDown(at);
    scene.Step();
    for (int i = 0; i < frames; ++i) {
      at.x += step;
      events.PointerMove(at);
      scene.Step();
    }
    events.PointerUp(at);
    scene.Step();
  }

  UiScene scene;
  ScrollView* scroll = nullptr;
  RectTransform* content = nullptr;
  std::vector<Vector2> changes;
};

TEST_F(UiScrollView, AFlungRowCoastsSlowsDownAndStopsInsideItsBounds) {
  Fling(-12, 5);
  EXPECT_LT(scroll->Velocity().x, -100) << "still moving after the release";
  float previousSpeed = -scroll->Velocity().x;
  float previousX = X();
  int frames = 0;
  while (scroll->Velocity().x != 0 && frames < 600) {
    scene.Step();
    ++frames;
    const float speed = -scroll->Velocity().x;
    EXPECT_LE(speed, previousSpeed);
    EXPECT_LE(X(), previousX) << "keeps its direction";
    previousSpeed = speed;
    previousX = X();
  }
  EXPECT_LT(frames, 600) << "comes to rest";
  EXPECT_LT(X(), -60 - 20) << "went further than the drag";
  EXPECT_GE(X(), -900);
  const float before = X();
  scene.Step(10);
  EXPECT_EQ(X(), before);
  EXPECT_FALSE(changes.empty());
}

TEST_F(UiScrollView, PulledPastTheEndItGivesLessAndSpringsBack) {
  Fling(-200, 6);  // 1200 past a row that can move 900
  EXPECT_LT(X(), -900) << "elastic: over the edge";
  EXPECT_GT(X(), -1200) << "but by less than the drag";
  scene.world.RunFor(2);
  EXPECT_NEAR(X(), -900, 0.5f);
  EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 1, 1e-3f);
}

TEST_F(UiScrollView, AClampedRowNeverLeavesItsBounds) {
  scroll->SetMovementType(MovementType::Clamped);
  EventSystem& events = scene.ui.Events();
  events.PointerDown({270, 480});
  scene.Step();
  for (int i = 1; i <= 8; ++i) {
    events.PointerMove({270.0f - 150 * static_cast<float>(i), 480});
    scene.Step();
    EXPECT_GE(X(), -900);
  }
  events.PointerUp({-930, 480});
  for (int i = 0; i < 30; ++i) {
    scene.Step();
    EXPECT_GE(X(), -900);
  }
  EXPECT_EQ(X(), -900);
}

TEST_F(UiScrollView, ScrollToMovesThereOverTheGivenTime) {
  scroll->ScrollTo({1, 0}, 0.5f);
  scene.world.RunFor(0.25);
  EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.5f, 0.05f);
  EXPECT_TRUE(scroll->IsScrollingTo());
  scene.world.RunFor(0.3);
  EXPECT_NEAR(X(), -900, 0.02f);
  EXPECT_FALSE(scroll->IsScrollingTo());

  scroll->ScrollTo({0.5f, 0}, 1);
  scene.Step(3);
  scroll->StopMovement();
  const float stopped = X();
  scene.Step(30);
  EXPECT_EQ(X(), stopped);

  scroll->ScrollTo({0, 0}, 0);
  EXPECT_NEAR(X(), 0, 0.02f) << "no time: at once";
}

TEST_F(UiScrollView, TheWheelMovesTheRowAndADisabledViewIgnoresThePointer) {
  scroll->SetScrollSensitivity(30);
  EventSystem& events = scene.ui.Events();
  events.PointerMove({270, 480});
  events.Wheel({0, -2});
  scene.Step();
  EXPECT_EQ(X(), -60) << "a horizontal row takes the wheel's steps along its length, towards the user going on";
  events.Wheel({0, 1});
  scene.Step();
  EXPECT_EQ(X(), -30);

  scroll->SetEnabled(false);
  Fling(-20, 4);
  EXPECT_EQ(X(), -30);
}

TEST_F(UiScrollView, TheNormalisedPositionRunsFromEndToEnd) {
  scroll->SetHorizontalNormalizedPosition(0.25f);
  EXPECT_NEAR(X(), -225, 0.02f);
  scroll->SetNormalizedPosition({1, 0.5f});
  EXPECT_NEAR(X(), -900, 0.02f);
  EXPECT_NEAR(scroll->NormalizedPosition().x, 1, 1e-4f);
}

}  // namespace
}  // namespace ui_test

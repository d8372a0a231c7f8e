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

// A player's input, one content position per frame: a fling and its coasting, two wheel steps,
// a pull past the end and the spring back, the row shortened while at rest, and the row moved
// past its start by its transform.
std::vector<float> Trace(UiScene& scene, ScrollView& scroll, RectTransform& content) {
  std::vector<float> xs;
  const auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      scene.Step();
      xs.push_back(content.AnchoredPosition().x);
    }
  };
  EventSystem& events = scene.ui.Events();
  scroll.SetScrollSensitivity(30);
  const auto drag = [&](float step, int frames) {
    Vector2 at{270, 480};
    events.PointerDown(at);
    run(1);
    for (int i = 0; i < frames; ++i) {
      at.x += step;
      events.PointerMove(at);
      run(1);
    }
    events.PointerUp(at);
  };
  drag(-12, 5);
  run(60);
  events.PointerMove({270, 480});
  events.Wheel({0, -2});
  run(5);
  events.Wheel({0, -2});
  run(10);
  drag(-200, 6);
  run(60);
  content.SetSizeDelta({600, 0});
  run(60);
  Transform& t = content.Object().GetTransform();
  t.SetLocalPosition(t.LocalPosition() + Vector3{500, 0, 0});
  run(60);
  return xs;
}

// Recorded when the view still worked out its bounds every frame, at rest or not.
TEST_F(UiScrollView, TheRowMovesFrameByFrameAsItAlwaysHas) {
  const std::vector<float> expected{
      0.0f,        0.0f,        -12.0f,      -24.0f,      -36.0f,     -48.0f,     -54.009f,    -59.8208f,   -65.4419f,
      -70.8784f,   -76.1365f,   -81.2219f,   -86.1405f,   -90.8976f,  -95.4986f,  -99.9485f,   -104.2524f,  -108.415f,
      -112.441f,   -116.3348f,  -120.1008f,  -123.7432f,  -127.2661f, -130.6733f, -133.9687f,  -137.1559f,  -140.2385f,
      -143.2199f,  -146.1034f,  -148.8923f,  -151.5897f,  -154.1985f, -156.7217f, -159.1621f,  -161.5223f,  -163.8051f,
      -166.013f,   -168.1484f,  -170.2137f,  -172.2112f,  -174.1431f, -176.0117f, -177.8188f,  -179.5667f,  -181.2572f,
      -182.8922f,  -184.4736f,  -186.003f,   -187.4822f,  -188.9129f, -190.2966f, -191.6349f,  -192.9293f,  -194.1812f,
      -195.392f,   -196.5631f,  -197.6957f,  -198.7911f,  -199.8506f, -200.8753f, -201.8664f,  -202.825f,   -203.752f,
      -204.6487f,  -205.5159f,  -206.3546f,  -267.1659f,  -267.9505f, -268.7093f, -269.4432f,  -270.1531f,  -330.8396f,
      -331.5036f,  -332.1458f,  -332.767f,   -333.3677f,  -333.9487f, -334.5107f, -335.0542f,  -335.5799f,  -336.0883f,
      -336.0883f,  -336.0883f,  -536.0883f,  -736.0883f,  -918.6168f, -990.6239f, -1033.2866f, -1080.1085f, -1089.6962f,
      -1079.3907f, -1059.6957f, -1036.7594f, -1013.9998f, -993.1582f, -974.975f,  -959.6169f,  -946.9429f,  -936.6648f,
      -928.4424f,  -921.9359f,  -916.8331f,  -912.8608f,  -909.7882f, -907.4243f, -905.6141f,  -904.2336f,  -903.1848f,
      -902.3904f,  -901.7905f,  -901.3386f,  -900.999f,   -900.7444f, -900.5538f, -900.4115f,  -900.3054f,  -900.2263f,
      -900.1675f,  -900.1238f,  -900.0914f,  -900.0675f,  -900.0498f, -900.0476f, -900.0454f,  -900.0435f,  -900.0415f,
      -900.0397f,  -900.0378f,  -900.0361f,  -900.0345f,  -900.033f,  -900.0315f, -900.03f,    -900.0287f,  -900.0273f,
      -900.0261f,  -900.0249f,  -900.0238f,  -900.0227f,  -900.0217f, -900.0208f, -900.0198f,  -900.0189f,  -900.0181f,
      -900.0173f,  -900.0166f,  -900.0159f,  -900.0151f,  -873.339f,  -813.6082f, -741.6962f,  -669.3014f,  -602.4707f,
      -543.8632f,  -494.1844f,  -453.0797f,  -419.6786f,  -392.9156f, -371.7107f, -355.0627f,  -342.0917f,  -332.0506f,
      -324.3204f,  -318.3976f,  -313.8787f,  -310.4435f,  -307.8408f, -305.8746f, -304.3931f,  -303.2795f,  -302.4443f,
      -301.8191f,  -301.3519f,  -301.0035f,  -300.744f,   -300.5509f, -300.4076f, -300.3012f,  -300.2224f,  -300.1641f,
      -300.121f,   -300.0891f,  -300.0656f,  -300.0482f,  -300.0461f, -300.0441f, -300.0421f,  -300.0403f,  -300.0385f,
      -300.0367f,  -300.0351f,  -300.0335f,  -300.032f,   -300.0306f, -300.0292f, -300.0279f,  -300.0267f,  -300.0255f,
      -300.0244f,  -300.0233f,  -300.0222f,  -300.0213f,  -300.0203f, -300.0194f, -300.0186f,  -300.0177f,  -300.0169f,
      -300.0162f,  191.0927f,   171.1846f,   147.2165f,   123.0874f,  100.8129f,  81.2792f,    64.7213f,    51.0212f,
      39.8887f,    30.9686f,    23.9011f,    18.3523f,    14.0291f,   10.6824f,   8.1059f,     6.1319f,     4.6257f,
      3.4808f,     2.6133f,     1.958f,      1.4642f,     1.0931f,    0.8147f,    0.6063f,     0.4506f,     0.3345f,
      0.248f,      0.1836f,     0.1358f,     0.1004f,     0.0741f,    0.0547f,    0.0523f,     0.0499f,     0.0477f,
      0.0456f,     0.0436f,     0.0416f,     0.0398f,     0.038f,     0.0363f,    0.0347f,     0.0332f,     0.0317f,
      0.0303f,     0.0289f,     0.0276f,     0.0264f,     0.0252f,    0.0241f,    0.023f,      0.022f,      0.021f,
      0.0201f,     0.0192f,     0.0184f,     0.0175f,     0.0168f,    0.016f,     0.0153f,
  };
  const std::vector<float> xs = Trace(scene, *scroll, *content);
  ASSERT_EQ(xs.size(), expected.size());
  for (std::size_t i = 0; i < xs.size(); ++i) ASSERT_NEAR(xs[i], expected[i], 5e-4f) << "frame " << i;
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

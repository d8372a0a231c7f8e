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
    // Anchored to the view's left edge with its pivot on its own left edge, the row has an
    // anchored x that is simply how far it has moved: 0 at the start, 300 - 1200 = -900 at the
    // end. Vertically it stretches to the view's height.
    content = &scene.Add("row", &view.Object(), {0, 0}, {0, 1}, {0, 0.5f}, {}, {1200, 0});
    scroll->SetContent(content);
    // The callback writes into the fixture through `this`, so changes heard at any time in a test
    // end up in `changes`.
    scroll->OnValueChanged().Subscribe([this](Vector2 p) { changes.push_back(p); });
    scene.Step();
  }
  // Runs from 0 down to -900 within bounds. Above 0 the row is pulled past its start, below -900
  // past its end.
  float X() const { return content->AnchoredPosition().x; }
  // Presses in the view and drags by `step` per frame for `frames` frames, then lets go.
  void Fling(float step, int frames) {
    EventSystem& events = scene.ui.Events();
    Vector2 at{270, 480};
    events.PointerDown(at);
    // The press gets a frame of its own before the first move, and every move after it gets one
    // too, so the view sees a steady speed of `step` per frame.
    scene.Step();
    for (int i = 0; i < frames; ++i) {
      at.x += step;
      events.PointerMove(at);
      scene.Step();
    }
    // Let go where the last move ended, so the release adds no jump. The step after it is already
    // the first frame of coasting.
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
  // The row goes left, so its velocity is negative; the sign is turned to compare plain speeds.
  float previousSpeed = -scroll->Velocity().x;
  float previousX = X();
  int frames = 0;
  // Waits for a velocity of exactly 0, so the view has to cut the slow tail off rather than just
  // shrink it. The cap of 600 frames keeps a view that never rests from hanging the test.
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
  // The pointer went 5 * 12 = 60 to the left; another 20 beyond that can come only from coasting.
  EXPECT_LT(X(), -60 - 20) << "went further than the drag";
  EXPECT_GE(X(), -900);
  const float before = X();
  scene.Step(10);
  // An exact compare, because a row at rest must not creep even by a rounding error.
  EXPECT_EQ(X(), before);
  EXPECT_FALSE(changes.empty());
}

TEST_F(UiScrollView, PulledPastTheEndItGivesLessAndSpringsBack) {
  Fling(-200, 6);  // 1200 past a row that can move 900
  EXPECT_LT(X(), -900) << "elastic: over the edge";
  EXPECT_GT(X(), -1200) << "but by less than the drag";
  // Time enough for the spring to bring the row back. It closes in on the edge ever more slowly,
  // hence the half unit of slack in the next check.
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
    // Eight moves of 150 take the pointer 1200 to the left, to x -930, far outside the view and
    // past the 900 the row can go. The drag must go on out there, with the bound kept in each
    // frame.
    events.PointerMove({270.0f - 150 * static_cast<float>(i), 480});
    scene.Step();
    EXPECT_GE(X(), -900);
  }
  events.PointerUp({-930, 480});
  // The release comes at full speed, so these frames check that coasting doesn't carry the row
  // over the edge either.
  for (int i = 0; i < 30; ++i) {
    scene.Step();
    EXPECT_GE(X(), -900);
  }
  EXPECT_EQ(X(), -900);
}

TEST_F(UiScrollView, ScrollToMovesThereOverTheGivenTime) {
  scroll->ScrollTo({1, 0}, 0.5f);
  // Half of the 0.5 asked for, so the row should be about half way; the slack allows for time
  // passing in whole frames.
  scene.world.RunFor(0.25);
  EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.5f, 0.05f);
  EXPECT_TRUE(scroll->IsScrollingTo());
  // 0.25 + 0.3 = 0.55 is just past the end of the movement, so it must have arrived and must no
  // longer report itself as scrolling.
  scene.world.RunFor(0.3);
  EXPECT_NEAR(X(), -900, 0.02f);
  EXPECT_FALSE(scroll->IsScrollingTo());

  scroll->ScrollTo({0.5f, 0}, 1);
  scene.Step(3);
  // Stopping has to drop the scroll in progress as well as the velocity, or the row would go on
  // towards 0.5 in the 30 frames that follow.
  scroll->StopMovement();
  const float stopped = X();
  scene.Step(30);
  EXPECT_EQ(X(), stopped);

  scroll->ScrollTo({0, 0}, 0);
  // Read without a step in between: with a duration of 0 the position is set within the call.
  EXPECT_NEAR(X(), 0, 0.02f) << "no time: at once";
}

TEST_F(UiScrollView, TheWheelMovesTheRowAndADisabledViewIgnoresThePointer) {
  scroll->SetScrollSensitivity(30);
  EventSystem& events = scene.ui.Events();
  // A wheel event carries steps but no position, so the pointer is put over the view first.
  events.PointerMove({270, 480});
  events.Wheel({0, -2});
  scene.Step();
  EXPECT_EQ(X(), -60) << "a horizontal row takes the wheel's steps along its length, towards the user going on";
  events.Wheel({0, 1});
  scene.Step();
  // Two steps of 30 took the row to -60 and one step back gives exactly -30, so the wheel moves
  // the row by whole steps and leaves no coasting behind.
  EXPECT_EQ(X(), -30);

  // The whole gesture of press, drag and release goes to the disabled view, and the row must stay
  // where the wheel left it.
  scroll->SetEnabled(false);
  Fling(-20, 4);
  EXPECT_EQ(X(), -30);
}

// A player's input, one content position per frame: a fling, two wheel steps and the coasting
// to rest, the row shortened while at rest and the spring back, the row moved past its start by
// its transform while at rest, and a pull past the end.
std::vector<float> Trace(UiScene& scene, ScrollView& scroll, RectTransform& content) {
  std::vector<float> xs;
  // Records one position per frame, so an index into the result is a frame number.
  const auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      scene.Step();
      xs.push_back(content.AnchoredPosition().x);
    }
  };
  EventSystem& events = scene.ui.Events();
  scroll.SetScrollSensitivity(30);
  // Unlike Fling, this records the press and the moves and doesn't step after the release: the
  // first frame of coasting belongs to the next run().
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
  // Turned while the row still coasts: the steps add to the movement and don't end it. The row
  // goes from -206.3546 to -267.1659, which is 60 from the wheel and 0.81 from coasting.
  events.Wheel({0, -2});
  run(5);
  events.Wheel({0, -2});
  run(150);
  // The row can now move only 300, and it rests at -350.571, some 50 past the new end. No pointer
  // event comes with this, so the view has to notice the new size by itself and spring back to
  // -300.
  content.SetSizeDelta({600, 0});
  run(150);
  Transform& t = content.Object().GetTransform();
  // Set through the transform, past the view's own setters: from -300.001 to 199.999, beyond the
  // start. The first recorded frame, 191.1072, is already on its way back.
  t.SetLocalPosition(t.LocalPosition() + Vector3{500, 0, 0});
  run(150);
  // The first move only starts the drag; the later ones pull the row by 200 each. Past the end it
  // gives less and less: 100 over shows as 46.5 (-346.4785), 300 over as 106.5 (-406.4514).
  drag(-200, 6);
  run(100);
  return xs;
}

// Recorded when the view still worked out its bounds every frame, at rest or not.
TEST_F(UiScrollView, TheRowMovesFrameByFrameAsItAlwaysHas) {
  // By index: 0..5 the press and five moves, 6..65 coasting, 66..70 and 71..220 after each wheel
  // turn, 221..370 the shortened row, 371..520 the row moved by its transform, 521..527 the second
  // press and six moves, 528..627 the spring back. Changing a frame count in Trace shifts
  // everything after it. Long runs of one value are the row at rest.
  const std::vector<float> expected{
      0.0f,       0.0f,       -12.0f,     -24.0f,     -36.0f,     -48.0f,     -54.009f,   -59.8208f,  -65.4419f,
      -70.8784f,  -76.1365f,  -81.2219f,  -86.1405f,  -90.8976f,  -95.4986f,  -99.9485f,  -104.2524f, -108.415f,
      -112.441f,  -116.3348f, -120.1008f, -123.7432f, -127.2661f, -130.6733f, -133.9687f, -137.1559f, -140.2385f,
      -143.2199f, -146.1034f, -148.8923f, -151.5897f, -154.1985f, -156.7217f, -159.1621f, -161.5223f, -163.8051f,
      -166.013f,  -168.1484f, -170.2137f, -172.2112f, -174.1431f, -176.0117f, -177.8188f, -179.5667f, -181.2572f,
      -182.8922f, -184.4736f, -186.003f,  -187.4822f, -188.9129f, -190.2966f, -191.6349f, -192.9293f, -194.1812f,
      -195.392f,  -196.5631f, -197.6957f, -198.7911f, -199.8506f, -200.8753f, -201.8664f, -202.825f,  -203.752f,
      -204.6487f, -205.5159f, -206.3546f, -267.1659f, -267.9505f, -268.7093f, -269.4432f, -270.1531f, -330.8396f,
      -331.5036f, -332.1458f, -332.767f,  -333.3677f, -333.9487f, -334.5107f, -335.0542f, -335.5799f, -336.0883f,
      -336.58f,   -337.0556f, -337.5156f, -337.9604f, -338.3907f, -338.8069f, -339.2094f, -339.5986f, -339.9751f,
      -340.3393f, -340.6915f, -341.0321f, -341.3615f, -341.6802f, -341.9883f, -342.2864f, -342.5747f, -342.8535f,
      -343.1231f, -343.3839f, -343.6362f, -343.8802f, -344.1161f, -344.3443f, -344.5651f, -344.7785f, -344.985f,
      -345.1847f, -345.3779f, -345.5647f, -345.7453f, -345.9201f, -346.0891f, -346.2525f, -346.4106f, -346.5635f,
      -346.7114f, -346.8544f, -346.9928f, -347.1266f, -347.256f,  -347.3811f, -347.5021f, -347.6192f, -347.7324f,
      -347.8419f, -347.9479f, -348.0503f, -348.1494f, -348.2452f, -348.3379f, -348.4276f, -348.5143f, -348.5981f,
      -348.6792f, -348.7577f, -348.8335f, -348.9069f, -348.9778f, -349.0465f, -349.1129f, -349.1771f, -349.2392f,
      -349.2992f, -349.3573f, -349.4135f, -349.4678f, -349.5204f, -349.5712f, -349.6204f, -349.6679f, -349.7139f,
      -349.7584f, -349.8014f, -349.843f,  -349.8832f, -349.9221f, -349.9598f, -349.9962f, -350.0314f, -350.0655f,
      -350.0984f, -350.1302f, -350.1611f, -350.1909f, -350.2197f, -350.2475f, -350.2745f, -350.3005f, -350.3257f,
      -350.3501f, -350.3737f, -350.3965f, -350.4186f, -350.4399f, -350.4606f, -350.4805f, -350.4998f, -350.5185f,
      -350.5366f, -350.554f,  -350.571f,  -350.571f,  -350.571f,  -350.571f,  -350.571f,  -350.571f,  -350.571f,
      -350.571f,  -350.571f,  -350.571f,  -350.571f,  -350.571f,  -350.571f,  -350.571f,  -350.571f,  -350.571f,
      -350.571f,  -350.571f,  -350.571f,  -350.571f,  -350.571f,  -350.571f,  -350.571f,  -350.571f,  -350.571f,
      -350.571f,  -350.571f,  -350.571f,  -350.571f,  -350.571f,  -350.571f,  -350.571f,  -350.571f,  -350.571f,
      -350.571f,  -350.571f,  -350.571f,  -350.571f,  -350.571f,  -348.3226f, -343.2883f, -337.2274f, -331.1258f,
      -325.4931f, -320.5535f, -316.3664f, -312.902f,  -310.0869f, -307.8312f, -306.044f,  -304.6409f, -303.5476f,
      -302.7013f, -302.0498f, -301.5506f, -301.1698f, -300.8802f, -300.6609f, -300.4952f, -300.3703f, -300.2764f,
      -300.206f,  -300.1533f, -300.114f,  -300.0846f, -300.0627f, -300.0464f, -300.0444f, -300.0424f, -300.0405f,
      -300.0387f, -300.037f,  -300.0353f, -300.0338f, -300.0323f, -300.0309f, -300.0295f, -300.0282f, -300.0269f,
      -300.0257f, -300.0246f, -300.0235f, -300.0225f, -300.0215f, -300.0205f, -300.0196f, -300.0187f, -300.0179f,
      -300.0171f, -300.0163f, -300.0156f, -300.0149f, -300.0142f, -300.0136f, -300.013f,  -300.0124f, -300.0118f,
      -300.0113f, -300.0108f, -300.0103f, -300.0099f, -300.0095f, -300.009f,  -300.0086f, -300.0082f, -300.0079f,
      -300.0075f, -300.0072f, -300.0069f, -300.0066f, -300.0063f, -300.006f,  -300.0057f, -300.0055f, -300.0052f,
      -300.005f,  -300.0048f, -300.0046f, -300.0044f, -300.0042f, -300.004f,  -300.0038f, -300.0036f, -300.0035f,
      -300.0033f, -300.0032f, -300.003f,  -300.0029f, -300.0028f, -300.0027f, -300.0025f, -300.0024f, -300.0023f,
      -300.0022f, -300.0021f, -300.002f,  -300.0019f, -300.0018f, -300.0017f, -300.0016f, -300.0016f, -300.0015f,
      -300.0015f, -300.0014f, -300.0013f, -300.0013f, -300.0012f, -300.0012f, -300.0011f, -300.001f,  -300.001f,
      -300.001f,  -300.001f,  -300.001f,  -300.001f,  -300.001f,  -300.001f,  -300.001f,  -300.001f,  -300.001f,
      -300.001f,  -300.001f,  -300.001f,  -300.001f,  -300.001f,  -300.001f,  -300.001f,  -300.001f,  -300.001f,
      -300.001f,  -300.001f,  -300.001f,  -300.001f,  -300.001f,  -300.001f,  -300.001f,  -300.001f,  -300.001f,
      -300.001f,  -300.001f,  -300.001f,  -300.001f,  -300.001f,  -300.001f,  -300.001f,  -300.001f,  -300.001f,
      -300.001f,  -300.001f,  191.1072f,  171.1976f,  147.2277f,  123.0968f,  100.8206f,  81.2854f,   64.7262f,
      51.0251f,   39.8917f,   30.971f,    23.9029f,   18.3537f,   14.0302f,   10.6832f,   8.1066f,    6.1324f,
      4.6261f,    3.4811f,    2.6135f,    1.9581f,    1.4643f,    1.0931f,    0.8147f,    0.6063f,    0.4506f,
      0.3345f,    0.248f,     0.1836f,    0.1358f,    0.1004f,    0.0741f,    0.0547f,    0.0403f,    0.0385f,
      0.0368f,    0.0352f,    0.0336f,    0.0321f,    0.0307f,    0.0293f,    0.028f,     0.0268f,    0.0256f,
      0.0244f,    0.0234f,    0.0223f,    0.0213f,    0.0204f,    0.0195f,    0.0186f,    0.0178f,    0.017f,
      0.0162f,    0.0155f,    0.0148f,    0.0142f,    0.0135f,    0.013f,     0.0124f,    0.0118f,    0.0113f,
      0.0108f,    0.0103f,    0.0099f,    0.0094f,    0.009f,     0.0086f,    0.0082f,    0.0079f,    0.0075f,
      0.0072f,    0.0069f,    0.0066f,    0.0063f,    0.006f,     0.0057f,    0.0055f,    0.0052f,    0.005f,
      0.0048f,    0.0046f,    0.0044f,    0.0042f,    0.004f,     0.0038f,    0.0036f,    0.0035f,    0.0033f,
      0.0032f,    0.003f,     0.0029f,    0.0028f,    0.0026f,    0.0025f,    0.0024f,    0.0023f,    0.0022f,
      0.0021f,    0.002f,     0.0019f,    0.0018f,    0.0018f,    0.0017f,    0.0016f,    0.0015f,    0.0015f,
      0.0014f,    0.0013f,    0.0013f,    0.0012f,    0.0012f,    0.0011f,    0.0011f,    0.001f,     0.001f,
      0.001f,     0.001f,     0.001f,     0.001f,     0.001f,     0.001f,     0.001f,     0.001f,     0.001f,
      0.001f,     0.001f,     0.001f,     0.001f,     0.001f,     0.001f,     0.001f,     0.001f,     0.001f,
      0.001f,     0.001f,     0.001f,     0.001f,     0.001f,     0.001f,     0.001f,     0.001f,     0.001f,
      0.001f,     0.001f,     0.001f,     0.001f,     0.001f,     0.001f,     0.001f,     0.001f,     0.001f,
      0.001f,     -199.999f,  -346.4785f, -406.4514f, -443.4781f, -468.613f,  -494.4241f, -492.0714f, -475.4427f,
      -452.8171f, -428.928f,  -406.3077f, -386.1553f, -368.8882f, -354.4893f, -342.7194f, -333.2448f, -325.7097f,
      -319.7756f, -315.1402f, -311.544f,  -308.7702f, -306.6414f, -305.015f,  -303.777f,  -302.8379f, -302.1278f,
      -301.5922f, -301.1893f, -300.8869f, -300.6604f, -300.491f,  -300.3646f, -300.2704f, -300.2003f, -300.1482f,
      -300.1096f, -300.0809f, -300.0597f, -300.044f,  -300.0421f, -300.0402f, -300.0384f, -300.0367f, -300.0351f,
      -300.0335f, -300.032f,  -300.0306f, -300.0292f, -300.0279f, -300.0267f, -300.0255f, -300.0244f, -300.0233f,
      -300.0222f, -300.0213f, -300.0203f, -300.0194f, -300.0186f, -300.0177f, -300.0169f, -300.0162f, -300.0154f,
      -300.0148f, -300.0141f, -300.0135f, -300.0128f, -300.0123f, -300.0117f, -300.0112f, -300.0107f, -300.0102f,
      -300.0098f, -300.0093f, -300.0089f, -300.0085f, -300.0081f, -300.0078f, -300.0074f, -300.0071f, -300.0068f,
      -300.0065f, -300.0062f, -300.006f,  -300.0057f, -300.0054f, -300.0052f, -300.0049f, -300.0047f, -300.0045f,
      -300.0043f, -300.0041f, -300.0039f, -300.0038f, -300.0036f, -300.0034f, -300.0033f, -300.0031f, -300.003f,
      -300.0029f, -300.0027f, -300.0026f, -300.0025f, -300.0024f, -300.0023f, -300.0022f,
  };
  const std::vector<float> xs = Trace(scene, *scroll, *content);
  // Asserted before the loop, which indexes `expected` by the length of `xs` and would read past
  // its end if the trace were longer.
  ASSERT_EQ(xs.size(), expected.size());
  // Stops at the first frame that differs, since each position builds on the one before and the
  // later ones would only repeat the failure. The slack covers the table's rounding to four
  // decimals.
  for (std::size_t i = 0; i < xs.size(); ++i) ASSERT_NEAR(xs[i], expected[i], 5e-4f) << "frame " << i;
}

TEST_F(UiScrollView, TheNormalisedPositionRunsFromEndToEnd) {
  scroll->SetHorizontalNormalizedPosition(0.25f);
  // A quarter of the 900 the row can move, read without a step: the setter places the row at once.
  EXPECT_NEAR(X(), -225, 0.02f);
  scroll->SetNormalizedPosition({1, 0.5f});
  EXPECT_NEAR(X(), -900, 0.02f);
  EXPECT_NEAR(scroll->NormalizedPosition().x, 1, 1e-4f);
}

}  // namespace
}  // namespace ui_test

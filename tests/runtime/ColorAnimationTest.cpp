/*
 * Checks frame by frame how fades and colour changes move a target's colour, and how they end when
 * they finish, are replaced or stopped, or lose their target. Calls go through ColorAnimation to
 * the current engine's handler, which writes through the Renderable adapters to the visuals and
 * keeps alpha and r, g, b animations apart. An undelayed animation takes its first step inside the
 * call, so after n stepped frames n + 1 frame times of 1/60 s have passed; many expected values
 * rest on that. The last tests cover two separate components, a material colour ramp and a fog
 * switch for one camera.
 */
#include "platform/AnimationCurve.h"
#include "platform/Engine.h"
#include "platform/Gradient.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/SoftwareBackend.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "runtime/AlphaAnimatedMesh.h"
#include "runtime/AlphaAnimatedParticles.h"
#include "runtime/AlphaAnimatedSprite.h"
#include "runtime/AlphaAnimatedWorldText.h"
#include "runtime/ColorAnimation.h"
#include "runtime/ColorAnimationHandler.h"
#include "runtime/ColorUtil.h"
#include "runtime/MaterialColorChanger.h"
#include "runtime/NoFog.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace Utilities::AlphaAnimation {
namespace {

using platform::Color;
using platform::SceneObject;
using testing_support::LogCapture;
using testing_support::TestWorld;

// Each test gets a fresh fixture and so its own engine and handler; no animation carries over from
// one test to the next. The aliases below only sort the tests into suites with names of their own.
class ColorAnimationTest : public ::testing::Test {
 protected:
  // One frame first, so the clock has a frame time when routines take their first step.
  void SetUp() override { world.Step(); }

  // A sprite tinted {0.2, 0.4, 0.6, alpha} with its adapter.
  AlphaAnimatedSprite& Sprite(const char* name, float alpha = 1, SceneObject* parent = nullptr) {
    SceneObject& o = world.Engine().CreateObject(name, parent);
    o.AddComponent<platform::SpriteRenderer>().SetColor({0.2f, 0.4f, 0.6f, alpha});
    return o.AddComponent<AlphaAnimatedSprite>();
  }
  static float Alpha(const Renderable& r) { return r.GetColor().a; }
  // Frames stepped until the count of calls reached `calls`, or -1 after `limit`.
  int FramesUntil(const int& counter, int calls = 1, int limit = 1000) {
    // The counter is a reference, so calls made during Step are seen. It is checked before
    // stepping: a count already reached gives 0, one reached during the third step gives 3.
    for (int i = 0; i < limit; ++i) {
      if (counter >= calls) return i;
      world.Step();
    }
    return -1;
  }

  TestWorld world;
};

using ColorAnimationAlpha = ColorAnimationTest;
using ColorAnimationColor = ColorAnimationTest;
using ColorAnimationAdapters = ColorAnimationTest;
using ColorAnimationHandlerLife = ColorAnimationTest;

// ---- Fades ------------------------------------------------------------------------------------

TEST_F(ColorAnimationAlpha, ZeroDurationSetsAlphaAtOnceAndTheActionRunsAtTheNextFrame) {
  AlphaAnimatedSprite& s = Sprite("Logo");
  int calls = 0;
  AlphaAnimatedSprite* seen = nullptr;
  ColorAnimation::AnimateAlpha(s, 0.25f, [&](AlphaAnimatedSprite* target) {
    ++calls;
    seen = target;
  });
  EXPECT_FLOAT_EQ(Alpha(s), 0.25f) << "set inside the call";
  EXPECT_EQ(calls, 0) << "the action waits for the next frame";
  world.Step();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen, &s) << "called with the target";
  EXPECT_FALSE(ColorAnimation::Handler().CurrentAlphaAnimation(s)) << "the entry is gone once it ended";
  // More frames after the end show that the finished fade is not run again and its action is
  // called once only.
  world.Step(5);
  EXPECT_EQ(calls, 1);
}

TEST_F(ColorAnimationAlpha, RampsFromWhereItStandsAndLandsExactlyOnTheGoal) {
  AlphaAnimatedSprite& s = Sprite("Dialog", 0.8f);
  int calls = 0;
  ColorAnimation::AnimateAlpha(s, 0.2f, 0.5f, [&](AlphaAnimatedSprite*) { ++calls; });
  const float dt = TestWorld::FrameTime;
  // The way from 0.8 to 0.2 is -0.6 and the fade lasts 0.5 s or 30 frames, so the first step moves
  // the alpha by -0.6 / 30 = -0.02, to 0.78.
  EXPECT_NEAR(Alpha(s), 0.8f - 0.6f * dt / 0.5f, 1e-5f) << "the first step runs at once";
  world.Step(14);  // 15 frame times of 30
  EXPECT_NEAR(Alpha(s), 0.5f, 1e-4f);
  EXPECT_EQ(s.GetColor().r, 0.2f) << "r, g, b untouched";
  EXPECT_EQ(s.GetColor().b, 0.6f);
  const int frames = FramesUntil(calls);
  // 15 of the 30 frame times are still to go. The range leaves room for rounding in the summed
  // time and for the action coming a little after the last step.
  EXPECT_GE(frames, 15);
  EXPECT_LE(frames, 17);
  // Compared exactly: a last interpolated value that only came near 0.2 would fail.
  EXPECT_EQ(Alpha(s), 0.2f);
}

TEST_F(ColorAnimationAlpha, CurveShapesTheTimingAndIsClampedToTheGoal) {
  AlphaAnimatedSprite& eased = Sprite("Eased", 0);
  AlphaAnimatedSprite& steep = Sprite("Steep", 0);
  AlphaAnimatedSprite& linear = Sprite("Linear", 0);
  ColorAnimation::AnimateAlpha(eased, 1.0f, 1.0f, platform::AnimationCurve::EaseInOut(0, 0, 1, 1));
  // Twice as fast as the time and beyond 1: it must reach the goal half way and stay there.
  ColorAnimation::AnimateAlpha(steep, 1.0f, 1.0f, platform::AnimationCurve::Linear(0, 0, 1, 2));
  ColorAnimation::AnimateAlpha(linear, 1.0f, 1.0f);
  // 14 frames and the first step make 15 of 60, so linear stands at 0.25 and steep at 2 * 0.25 =
  // 0.5, while eased, slow at its start, must still be below 0.2.
  world.Step(14);  // a quarter of the time
  EXPECT_LT(Alpha(eased), Alpha(linear) - 0.05f);
  EXPECT_NEAR(Alpha(steep), 0.5f, 1e-4f);
  // Now 45 of 60 frame times have passed. The steep curve gives 1.5 there, so without the clamp
  // its alpha would overshoot the goal.
  world.Step(30);
  EXPECT_EQ(Alpha(steep), 1.0f);
  world.Step(20);
  EXPECT_EQ(Alpha(eased), 1.0f);
  EXPECT_EQ(Alpha(steep), 1.0f);
}

TEST_F(ColorAnimationAlpha, UpperBoundCapsTheGoal) {
  struct Case {
    float start, goal, expected;
  };
  // The bound is 0.6. A start of 0.9 with goal 1 comes down to 0.6, because the goal is capped and
  // not the change; a goal of 0.3 lies under the bound and is kept.
  const Case cases[] = {{0, 1, 0.6f}, {0.9f, 1, 0.6f}, {1, 0.3f, 0.3f}, {0, 0.6f, 0.6f}};
  for (const Case& c : cases) {
    AlphaAnimatedSprite& s = Sprite("Capped", c.start);
    s.SetUpperBound(0.6f);
    ColorAnimation::AnimateAlpha(s, c.goal, 0.1f);
    world.Step(10);
    EXPECT_FLOAT_EQ(Alpha(s), c.expected) << "from " << c.start << " to " << c.goal;
  }
}

TEST_F(ColorAnimationAlpha, InitialDelayHoldsTheColourThenFades) {
  AlphaAnimatedSprite& s = Sprite("Logo");
  int calls = 0;
  // The duration is 0.25 s and comes before the delay of 0.5 s, so the fade runs from 0.5 to 0.75
  // s. The checks fall at 0.45 s, in the delay, at 0.65 s, in the fade, and at 0.85 s, after its
  // end.
  ColorAnimation::AnimateAlpha(s, 0.0f, 0.25f, 0.5f, [&](AlphaAnimatedSprite*) { ++calls; });
  world.RunFor(0.45);
  EXPECT_EQ(Alpha(s), 1.0f) << "nothing moves during the delay";
  world.RunFor(0.2);
  EXPECT_GT(Alpha(s), 0.0f);
  EXPECT_LT(Alpha(s), 1.0f);
  EXPECT_EQ(calls, 0);
  world.RunFor(0.2);
  EXPECT_EQ(Alpha(s), 0.0f);
  EXPECT_EQ(calls, 1);
}

TEST_F(ColorAnimationAlpha, DestroyAtTheEndDestroysTheTargetsObjectAndStillCallsBackWithIt) {
  AlphaAnimatedSprite& s = Sprite("Badge");
  // The handle turns false once the object is destroyed, which the plain reference s cannot show;
  // s must not be used after that.
  platform::Handle<SceneObject> object = &s.Object();
  int calls = 0;
  bool targetGiven = false;
  ColorAnimation::AnimateAlpha(s, 0.0f, 0.1f, true, 0.0f, [&](AlphaAnimatedSprite* target) {
    ++calls;
    // Compared inside the action, while the target still exists, and kept as a bool for the check
    // after the frame.
    targetGiven = target == &s;
  });
  EXPECT_NE(FramesUntil(calls), -1);
  EXPECT_TRUE(targetGiven) << "the object goes at the end of the frame, after the action";
  world.Step();
  EXPECT_FALSE(object) << "destroyed";
}

TEST_F(ColorAnimationAlpha, ASecondFadeReplacesTheFirstWhoseActionNeverRuns) {
  AlphaAnimatedSprite& s = Sprite("Gauge");
  int first = 0, second = 0;
  const platform::RoutineHandle one =
      ColorAnimation::AnimateAlpha(s, 0.0f, 1.0f, [&](AlphaAnimatedSprite*) { ++first; });
  // 29 frames and the first step are 30 of 60 frame times, so the first fade is half way when it
  // is replaced.
  world.Step(29);
  const float reached = Alpha(s);
  ASSERT_NEAR(reached, 0.5f, 0.01f);
  const platform::RoutineHandle two =
      ColorAnimation::AnimateAlpha(s, 1.0f, 0.5f, [&](AlphaAnimatedSprite*) { ++second; });
  // The replaced routine has to be stopped inside the call; if both ran on, they would write
  // opposite alphas to the same sprite in each frame.
  EXPECT_FALSE(one.IsRunning());
  EXPECT_EQ(ColorAnimation::Handler().CurrentAlphaAnimation(s), two);
  EXPECT_NEAR(Alpha(s), reached + (1 - reached) * TestWorld::FrameTime / 0.5f, 1e-5f) << "continues from there";
  // 1.5 s outlasts the full second of the first fade as well as the half second of the second, so
  // a first fade still alive would have called its action by now.
  world.RunFor(1.5);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(Alpha(s), 1.0f);
}

TEST_F(ColorAnimationAlpha, StopLeavesTheAlphaWhereItWasAndANewFadeStartsFromThere) {
  AlphaAnimatedSprite& s = Sprite("Indicator");
  int calls = 0;
  ColorAnimation::AnimateAlpha(s, 0.0f, 1.0f, [&](AlphaAnimatedSprite*) { ++calls; });
  // 20 frames and the first step are 21 of 60 frame times, so the fade is stopped near 0.65, well
  // away from both ends.
  world.Step(20);
  ColorAnimation::StopAllAlphaAnimations(s);
  const float stopped = Alpha(s);
  EXPECT_FALSE(ColorAnimation::Handler().CurrentAlphaAnimation(s));
  world.Step(30);
  EXPECT_EQ(Alpha(s), stopped);
  EXPECT_EQ(calls, 0) << "a stopped fade calls no action";

  ColorAnimation::AnimateAlpha(s, 1.0f, 0.5f);
  EXPECT_NEAR(Alpha(s), stopped + (1 - stopped) * TestWorld::FrameTime / 0.5f, 1e-5f);
  world.RunFor(0.6);
  EXPECT_EQ(Alpha(s), 1.0f);
  ColorAnimation::StopAllAlphaAnimations(s);  // nothing running: nothing happens
}

TEST_F(ColorAnimationAlpha, ChildrenAreFadedInactiveOnesTooUnlessOnlyTheTargetIsAsked) {
  AlphaAnimatedSprite& panel = Sprite("Panel");
  AlphaAnimatedSprite& shown = Sprite("Shown", 1, &panel.Object());
  // Hidden is a child of Shown and not of Panel, so the fade has to go down the whole tree and not
  // just one level.
  AlphaAnimatedSprite& hidden = Sprite("Hidden", 1, &shown.Object());
  hidden.Object().SetActive(false);
  ColorAnimation::AnimateAlpha(panel, 0.0f);
  EXPECT_EQ(Alpha(panel), 0.0f);
  EXPECT_EQ(Alpha(shown), 0.0f);
  EXPECT_EQ(Alpha(hidden), 0.0f) << "an inactive child is faded too";

  // The handler is called directly to ask for the target alone, since the short call above takes
  // the children along. Only Panel returns to 1; Shown, left at 0, would have followed if children
  // were included.
  ColorAnimation::Handler().AnimateAlpha(panel, 1.0f, 0, false, false, 0, std::nullopt, {});
  EXPECT_EQ(Alpha(panel), 1.0f);
  EXPECT_EQ(Alpha(shown), 0.0f) << "without children only the target's own object";
}

TEST_F(ColorAnimationAlpha, ATargetThatGoesOrIsSwitchedOffEndsAtTheNextFrameAndCallsBack) {
  struct Case {
    const char* name;
    std::function<void(SceneObject&)> before;  // before the fade starts
    std::function<void(SceneObject&)> during;  // after a few frames of it
    bool targetPassed;
    float alpha;  // expected at the end; < 0: not checked (gone)
  };
  // The first two cases differ in timing. A requested destruction leaves the target alive while
  // the next frame's routines run, so the action gets it; an immediate one has removed it before,
  // so the action gets null.
  const Case cases[] = {
      // Destruction waits for the end of the frame, after the routines: the target is still there.
      {"destroy requested", nullptr, [&](SceneObject& o) { world.Engine().Destroy(o); }, true, -1},
      {"destroyed", nullptr, [](SceneObject& o) { o.GetScene().DestroyImmediate(o); }, false, -1},
      {"switched off", nullptr, [](SceneObject& o) { o.SetActive(false); }, true, 0.0f},
      {"inactive from the start", [](SceneObject& o) { o.SetActive(false); }, nullptr, true, 0.0f},
  };
  for (const Case& c : cases) {
    AlphaAnimatedSprite& s = Sprite(c.name);
    if (c.before) c.before(s.Object());
    int calls = 0;
    // Starts as non-null so that the destroyed case passes only if the action really ran with
    // null.
    AlphaAnimatedSprite* seen = &s;
    ColorAnimation::AnimateAlpha(s, 0.0f, 1.0f, [&](AlphaAnimatedSprite* target) {
      ++calls;
      seen = target;
    });
    if (c.during) {
      // Five frames put the fade at about 0.9. An end value of 0 in the switched-off case can
      // therefore not come from the ramp having run out.
      world.Step(5);
      c.during(s.Object());
      EXPECT_EQ(calls, 0) << c.name;
    }
    // A single frame must be enough: the fade ends in the next frame and does not wait for the
    // rest of its second.
    world.Step();
    EXPECT_EQ(calls, 1) << c.name;
    // Only the pointer is tested here, since in the first two cases the object is gone by now and
    // must not be read.
    EXPECT_EQ(seen != nullptr, c.targetPassed) << c.name;
    // A second of fading had barely begun: the goal is written so a later activation shows it.
    if (c.alpha >= 0) {
      EXPECT_EQ(Alpha(s), c.alpha) << c.name;
    }
  }
}

TEST_F(ColorAnimationAlpha, TheActionMayChainAFadeOnItsTargetOrDestroyIt) {
  AlphaAnimatedSprite& lamp = Sprite("Lamp", 0);
  int flashes = 0;
  // A std::function, because the lambda has to name itself to pass itself on. It is captured by
  // reference, so it must outlive the whole chain.
  std::function<void(AlphaAnimatedSprite*)> toggle = [&](AlphaAnimatedSprite* target) {
    ++flashes;
    // At the end of a fade the alpha is 1 or 0, so the test against 0.5 picks the other end. The
    // goals run 1, 0, 1, 0; the fourth call starts nothing, which leaves the lamp at 0.
    if (flashes < 4) ColorAnimation::AnimateAlpha(*target, Alpha(*target) > 0.5f ? 0.0f : 1.0f, 0.1f, toggle);
  };
  ColorAnimation::AnimateAlpha(lamp, 1.0f, 0.1f, toggle);
  // The count reaches 4 only if a fade started inside an action survives the ending of the fade
  // that called it.
  EXPECT_NE(FramesUntil(flashes, 4), -1) << "each chained fade runs to its end";
  EXPECT_EQ(Alpha(lamp), 0.0f);
  EXPECT_FALSE(ColorAnimation::Handler().CurrentAlphaAnimation(lamp));

  AlphaAnimatedSprite& outlet = Sprite("Outlet");
  platform::Handle<SceneObject> object = &outlet.Object();
  ColorAnimation::AnimateAlpha(outlet, 0.0f, 0.1f,
                               [&](AlphaAnimatedSprite* target) { world.Engine().Destroy(target->Object()); });
  world.Step(10);
  EXPECT_FALSE(object);
}

TEST_F(ColorAnimationAlpha, ATargetWithoutRenderablesStillCallsBack) {
  SceneObject& bare = world.Engine().CreateObject("Bare");
  platform::SpriteRenderer& picture = bare.AddComponent<platform::SpriteRenderer>();
  int calls = 0;
  // The target may be any component, not just an adapter, and the action receives that type. Here
  // the object has no adapter to write through, yet the fade must still end and call back.
  ColorAnimation::AnimateAlpha(picture, 0.0f, 0.1f, [&](platform::SpriteRenderer*) { ++calls; });
  EXPECT_NE(FramesUntil(calls), -1);
  EXPECT_EQ(picture.GetColor().a, 1.0f) << "no adapter, nothing faded";
}

TEST_F(ColorAnimationAlpha, NanOrNegativeDurationsSetTheGoalAtOnce) {
  // NaN makes every ordered comparison false, so a plain test for duration <= 0 would let it
  // through into the ramp.
  for (const float duration : {-1.0f, std::nanf("")}) {
    AlphaAnimatedSprite& s = Sprite("Odd");
    int calls = 0;
    ColorAnimation::AnimateAlpha(s, 0.3f, duration, [&](AlphaAnimatedSprite*) { ++calls; });
    EXPECT_EQ(Alpha(s), 0.3f) << duration;
    world.Step();
    EXPECT_EQ(calls, 1) << duration;
  }
}

// ---- Colour changes -----------------------------------------------------------------------------

TEST_F(ColorAnimationColor, MovesOnlyRgbWhileAFadeMovesTheAlpha) {
  AlphaAnimatedSprite& s = Sprite("Glow");
  ColorAnimationHandler& handler = ColorAnimation::Handler();
  int calls = 0;
  // The goal's alpha of 0.9 is there to be ignored: if it were written, the checks of the alpha
  // below would fail.
  handler.AnimateColor(s, {1, 0, 0, 0.9f}, 1.0f, true, false, 0, [&](platform::Component*) { ++calls; });
  ColorAnimation::AnimateAlpha(s, 0.0f, 0.5f);
  // 30 frame times are half of the colour change and all of the fade. Red is at 0.2 + 0.8 * 0.5 =
  // 0.6, green at 0.4 * 0.5 = 0.2, and the alpha has arrived at 0.
  world.Step(29);
  const Color mid = s.GetColor();
  EXPECT_NEAR(mid.r, 0.2f + 0.8f * 0.5f, 1e-3f);
  EXPECT_NEAR(mid.g, 0.4f * 0.5f, 1e-3f);
  EXPECT_NEAR(mid.a, 0.0f, 1e-3f) << "the fade owns the alpha";
  EXPECT_NE(FramesUntil(calls), -1);
  EXPECT_EQ(s.GetColor(), (Color{1, 0, 0, 0})) << "the goal's alpha is never written";
}

TEST_F(ColorAnimationColor, StopsAndReplacesIndependentlyOfFades) {
  AlphaAnimatedSprite& s = Sprite("Glow");
  ColorAnimationHandler& handler = ColorAnimation::Handler();
  handler.AnimateColor(s, {1, 1, 1, 1}, 1.0f, true, false, 0, {});
  ColorAnimation::AnimateAlpha(s, 0.0f, 1.0f);
  world.Step(10);
  ColorAnimation::StopAllColorAnimations(s);
  const float red = s.GetColor().r;
  EXPECT_TRUE(handler.CurrentAlphaAnimation(s).IsRunning()) << "the fade goes on";
  world.Step(10);
  EXPECT_EQ(s.GetColor().r, red);
  // 21 of 60 frame times put the alpha at 0.65. Had the fade stopped together with the colour
  // change after 11, it would stand near 0.82.
  EXPECT_LT(Alpha(s), 0.7f);

  int first = 0;
  handler.AnimateColor(s, {0, 0, 0, 1}, 1.0f, true, false, 0, [&](platform::Component*) { ++first; });
  handler.AnimateColor(s, {0, 0, 1, 1}, 0, true, false, 0, {});
  // Long enough for the replaced change to have ended and called its action, and for the fade to
  // reach 0, the alpha expected below.
  world.RunFor(1.2);
  EXPECT_EQ(first, 0) << "replaced";
  EXPECT_EQ(s.GetColor(), (Color{0, 0, 1, 0}));
}

// ---- Adapters ------------------------------------------------------------------------------------

TEST_F(ColorAnimationAdapters, EachAdapterReadsAndWritesItsVisual) {
  struct Case {
    const char* name;
    std::function<Renderable&(SceneObject&)> make;
    // Reads the visual itself and not the adapter, so an adapter that merely remembered what was
    // written to it would fail.
    std::function<Color(SceneObject&)> visualColor;
  };
  const Case cases[] = {
      {"sprite",
       [](SceneObject& o) -> Renderable& {
         o.AddComponent<platform::SpriteRenderer>().SetColor({0.5f, 0.5f, 0.5f, 1});
         return o.AddComponent<AlphaAnimatedSprite>();
       },
       [](SceneObject& o) { return o.GetComponent<platform::SpriteRenderer>()->GetColor(); }},
      {"world text",
       [](SceneObject& o) -> Renderable& {
         o.AddComponent<platform::WorldText>().SetColor({0.5f, 0.5f, 0.5f, 1});
         return o.AddComponent<AlphaAnimatedWorldText>();
       },
       [](SceneObject& o) { return o.GetComponent<platform::WorldText>()->GetColor(); }},
      {"mesh",
       [](SceneObject& o) -> Renderable& {
         o.AddComponent<platform::MeshRenderer>().MutableMaterial().SetMainColor({0.5f, 0.5f, 0.5f, 1});
         return o.AddComponent<AlphaAnimatedMesh>();
       },
       [](SceneObject& o) {
         return o.GetComponent<platform::MeshRenderer>()->GetMaterial().GetColor(platform::Material::MainColorProperty);
       }},
  };
  for (const Case& c : cases) {
    SceneObject& o = world.Engine().CreateObject(c.name);
    Renderable& r = c.make(o);
    EXPECT_EQ(r.GetColor(), (Color{0.5f, 0.5f, 0.5f, 1})) << c.name;
    EXPECT_EQ(r.UpperBound(), 1.0f) << c.name;
    // Both run with duration 0 and are written at once. The colour change comes second with alpha
    // 1 in its goal, and the 0.25 set by the fade must survive it.
    ColorAnimation::AnimateAlpha(r, 0.25f);
    ColorAnimation::Handler().AnimateColor(r, {1, 0, 0, 1}, 0, true, false, 0, {});
    EXPECT_EQ(c.visualColor(o), (Color{1, 0, 0, 0.25f})) << c.name;
  }
}

// Here the mesh adapter differs from the interface pictures and texts, which stay off when other
// code switched them off: any alpha above 0 switches the mesh on.
TEST_F(ColorAnimationAdapters, MeshGoesOffAtZeroAndBackOnAboveZeroWhoeverSwitchedItOff) {
  SceneObject& o = world.Engine().CreateObject("Cover");
  auto& mesh = o.AddComponent<platform::MeshRenderer>();
  auto& adapter = o.AddComponent<AlphaAnimatedMesh>();
  ColorAnimation::AnimateAlpha(adapter, 0.0f, 0.1f);
  world.Step(10);
  EXPECT_FALSE(mesh.Enabled());
  EXPECT_TRUE(adapter.DisabledFromAnimator());
  ColorAnimation::AnimateAlpha(adapter, 1.0f, 0.1f);
  EXPECT_TRUE(mesh.Enabled()) << "on with the first step above 0";
  EXPECT_FALSE(adapter.DisabledFromAnimator());

  world.Step(10);
  mesh.SetEnabled(false);  // other code
  ColorAnimation::AnimateAlpha(adapter, 0.5f);
  EXPECT_TRUE(mesh.Enabled());
}

TEST_F(ColorAnimationAdapters, ParticlesMoveOnlyTheInnerAlphaKeysAndBlend) {
  SceneObject& o = world.Engine().CreateObject("Sparks");
  auto& emitter = o.AddComponent<platform::ParticleEmitter>();
  // Each particle fades in and out through the outer keys at alpha 0; moving those would make it
  // pop in and out. Fixed mode is set so that the Blend checked below has to come from a write by
  // the adapter.
  emitter.SetColorOverLifetime(platform::Gradient({{0, {1, 0.5f, 0, 1}}, {1, {0, 0, 1, 1}}},
                                                  {{0, 0}, {0.2f, 0.8f}, {0.8f, 0.8f}, {1, 0}},
                                                  platform::GradientMode::Fixed));
  auto& adapter = o.AddComponent<AlphaAnimatedParticles>();
  EXPECT_EQ(adapter.GetColor(), (Color{1, 0.5f, 0, 0.8f})) << "the ramp's start colour, the second key's alpha";

  ColorAnimation::AnimateAlpha(adapter, 0.3f);
  ColorAnimation::Handler().AnimateColor(adapter, {0, 1, 0, 1}, 0, true, false, 0, {});
  const platform::Gradient& ramp = emitter.ColorOverLifetime();
  ASSERT_EQ(ramp.AlphaKeys().size(), 4u);
  EXPECT_EQ(ramp.AlphaKeys()[0].alpha, 0.0f);
  EXPECT_EQ(ramp.AlphaKeys()[1].alpha, 0.3f);
  EXPECT_EQ(ramp.AlphaKeys()[2].alpha, 0.3f);
  EXPECT_EQ(ramp.AlphaKeys()[3].alpha, 0.0f);
  EXPECT_EQ(ramp.Mode(), platform::GradientMode::Blend);
  EXPECT_EQ(ramp.ColorKeys()[0].color, (Color{1, 0.5f, 0, 1})) << "r, g, b are not written";

  // Fewer than three keys: nothing inner to move, and reading does not run off the keys.
  emitter.SetColorOverLifetime(platform::Gradient({}, {{0, 0.4f}}));
  // With one key there is no second to read, so the alpha comes from the first. The fade to 1 then
  // leaves that key at 0.4.
  EXPECT_EQ(adapter.GetColor().a, 0.4f);
  ColorAnimation::AnimateAlpha(adapter, 1.0f);
  EXPECT_EQ(emitter.ColorOverLifetime().AlphaKeys()[0].alpha, 0.4f);
}

TEST_F(ColorAnimationAdapters, AMissingVisualReadsWhiteIgnoresWritesAndIsWarnedAboutOnce) {
  // Created before the adapter, so that a warning given as early as AddComponent is counted too.
  LogCapture log;
  SceneObject& o = world.Engine().CreateObject("Forgotten");
  auto& adapter = o.AddComponent<AlphaAnimatedSprite>();
  int calls = 0;
  ColorAnimation::AnimateAlpha(adapter, 0.0f, 0.1f, [&](AlphaAnimatedSprite*) { ++calls; });
  // The fade uses the adapter in several frames, so a warning for each failed lookup would push
  // the count past 1.
  EXPECT_NE(FramesUntil(calls), -1);
  EXPECT_EQ(adapter.GetColor(), (Color{1, 1, 1, 1}));
  EXPECT_EQ(log.Count("AlphaAnimatedSprite on object \"Forgotten\": no SpriteRenderer"), 1);

  // Added later, the visual is found then.
  o.AddComponent<platform::SpriteRenderer>().SetColor({0, 0, 0, 0.5f});
  EXPECT_EQ(adapter.GetColor().a, 0.5f);
}

// ---- The handler ---------------------------------------------------------------------------------

TEST_F(ColorAnimationHandlerLife, OnePerEngineHiddenAndASecondOneRemovesItself) {
  ColorAnimationHandler& handler = ColorAnimation::Handler();
  EXPECT_EQ(&ColorAnimation::Handler(), &handler);
  EXPECT_EQ(ColorAnimationHandler::Instance(), &handler);
  EXPECT_TRUE(handler.Object().Hidden());

  SceneObject& extra = world.Engine().CreateObject("Stray");
  // The returned reference is not kept, because the new component destroys its object at once. The
  // handler found first stays in charge.
  extra.AddComponent<ColorAnimationHandler>();
  EXPECT_TRUE(extra.IsDestroyed()) << "the newcomer destroys its own object";
  EXPECT_EQ(&ColorAnimation::Handler(), &handler);

  {
    // While this second world lives, the handler is looked up in its engine. After the block the
    // first world's handler must be found again, not one left over from the engine that has gone.
    TestWorld other;
    EXPECT_NE(&ColorAnimation::Handler(), &handler) << "a new engine has its own";
  }
  EXPECT_EQ(&ColorAnimation::Handler(), &handler);
}

TEST_F(ColorAnimationHandlerLife, AdoptsTheHandlerPlacedInTheScene) {
  SceneObject& placed = world.Engine().CreateObject("Handlers");
  // Placed before the first call of Handler() in this world. Had that call come earlier, this
  // component would be the second one and would destroy its object, as in the test above.
  ColorAnimationHandler& handler = placed.AddComponent<ColorAnimationHandler>();
  EXPECT_EQ(&ColorAnimation::Handler(), &handler);
  EXPECT_FALSE(placed.IsDestroyed());
}

TEST(ColorAnimationColorUtil, ReplacesAlphaAndListsChannels) {
  constexpr Color c{0.1f, 0.2f, 0.3f, 0.4f};
  // A static_assert, so SetAlpha and the colour comparison must also work at compile time.
  static_assert(ColorUtil::SetAlpha(c, 0.9f) == Color{0.1f, 0.2f, 0.3f, 0.9f});
  EXPECT_EQ(ColorUtil::ToArray(c), (std::array<float, 4>{0.1f, 0.2f, 0.3f, 0.4f}));
}

}  // namespace
}  // namespace Utilities::AlphaAnimation

// ---- Overview components ---------------------------------------------------------------------------

namespace Utilities {
namespace {

using platform::Color;
using testing_support::TestWorld;

TEST(MaterialColorChanger, RampsAlongTheGradientHoldsAtItsEndAndRestartsWhenEnabled) {
  TestWorld world;
  world.Step();
  platform::SceneObject& live = world.Engine().CreateObject("Glow");
  live.AddComponent<platform::MeshRenderer>();
  auto& changer = live.AddComponent<MaterialColorChanger>();
  // The designer fields, as the scene loader fills them.
  const auto fields = MaterialColorChanger::Fields();
  changer.*(std::get<0>(fields).member) = platform::Gradient({{0, {0, 0, 0, 1}}, {1, {1, 1, 1, 1}}}, {{0, 1}});
  changer.*(std::get<1>(fields).member) = 2.0f;
  auto& mesh = *live.GetComponent<platform::MeshRenderer>();
  const auto red = [&] { return mesh.GetMaterial().GetColor("_Color").r; };

  world.Step();
  // The gradient runs from black to white, so red equals the position on it: one frame at speed 2
  // gives 2 / 60, about 0.033.
  EXPECT_NEAR(red(), 2 * TestWorld::FrameTime, 1e-5f);
  world.Step(14);  // 15 frames at speed 2: half way
  EXPECT_NEAR(red(), 0.5f, 1e-4f);
  // 45 frames at speed 2 would be position 1.5, past the end; a ramp that wrapped around would
  // show 0.5 here.
  world.Step(30);
  EXPECT_EQ(red(), 1.0f) << "held at the end";

  live.SetActive(false);
  live.SetActive(true);
  // Before the switch red was held at 1, so the small value after one frame can only come from a
  // position set back to the start.
  world.Step();
  EXPECT_NEAR(red(), 2 * TestWorld::FrameTime, 1e-5f) << "starts over when enabled again";
}

class NoFogTest : public ::testing::Test {
 protected:
  NoFogTest() {
    platform::SceneObject& o = world.Engine().CreateObject("Camera");
    camera = &o.AddComponent<platform::Camera>();
    o.AddComponent<NoFog>();
    // Records the fog setting at the camera's PreRender event. The reading has to come after NoFog
    // has dealt with the setting, or the tests would see the scene's own value.
    camera->PreRender().Subscribe([this] { seenWhileDrawing.push_back(RenderSettings().Fog()); });
  }
  platform::RenderWorld& RenderSettings() { return platform::RenderWorld::Of(world.Engine()); }

  TestWorld world;
  // The renderer takes the world and the backend, so both are declared before it: members are
  // built in this order and destroyed in reverse.
  platform::SoftwareBackend backend{{90, 160}};
  platform::Renderer renderer{world.Engine(), backend};
  platform::Camera* camera = nullptr;
  std::vector<bool> seenWhileDrawing;
};

TEST_F(NoFogTest, FogIsOffOnlyWhileItsCameraDraws) {
  RenderSettings().SetFog(true);
  world.Step(2);
  EXPECT_EQ(seenWhileDrawing, (std::vector<bool>{false, false}));
  EXPECT_TRUE(RenderSettings().Fog()) << "restored after each drawing";

  // What is put back must be the value found just before each drawing. A value remembered from the
  // start would bring the fog back here, against the later change.
  RenderSettings().SetFog(false);  // other code, after start
  world.Step();
  EXPECT_FALSE(RenderSettings().Fog()) << "a later change is kept, not undone";
  RenderSettings().SetFog(true);
  world.Step();
  EXPECT_TRUE(RenderSettings().Fog());

  // The fog is still on from the step before, so the last value recorded is true once NoFog no
  // longer steps in.
  camera->Object().GetComponent<NoFog>()->SetEnabled(false);
  world.Step();
  EXPECT_EQ(seenWhileDrawing.back(), true) << "disabled: the camera draws with the fog as it is";
}

}  // namespace
}  // namespace Utilities

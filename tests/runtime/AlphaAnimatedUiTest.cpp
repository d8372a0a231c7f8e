// Fades of interface pictures and texts: off at alpha 0, on again above 0 only when the fade
// switched them off.
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "runtime/AlphaAnimatedImage.h"
#include "runtime/AlphaAnimatedUiText.h"
#include "runtime/ColorAnimation.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>

namespace Utilities::AlphaAnimation {
namespace {

using platform::Color;
using platform::SceneObject;
using testing_support::TestWorld;

// The two interface adapters over their graphics, so each rule is checked for both.
struct Kind {
  const char* name;
  std::function<Renderable&(SceneObject&)> make;
};
void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

class AlphaAnimatedUiTest : public ::testing::TestWithParam<Kind> {
 protected:
  // One frame first, so the clock has a frame time when routines take their first step.
  AlphaAnimatedUiTest() {
    canvas = &world.Engine().CreateObject("Canvas");
    canvas->AddComponent<platform::ui::Canvas>();
    world.Step();
  }

  Renderable& Make(const char* name) {
    SceneObject& o = world.Engine().CreateObject(name, canvas);
    o.AddComponent<platform::ui::RectTransform>();
    return GetParam().make(o);
  }
  static platform::ui::Graphic& Visual(Renderable& r) { return *r.Object().GetComponent<platform::ui::Graphic>(); }

  TestWorld world;
  SceneObject* canvas = nullptr;
};

TEST_P(AlphaAnimatedUiTest, ReadsAndWritesTheGraphicsColour) {
  Renderable& r = Make("Label");
  Visual(r).SetColor({0.5f, 0.25f, 0.75f, 1});
  EXPECT_EQ(r.GetColor(), (Color{0.5f, 0.25f, 0.75f, 1}));
  EXPECT_EQ(r.UpperBound(), 1.0f);
  ColorAnimation::AnimateAlpha(r, 0.4f);
  EXPECT_EQ(Visual(r).GetColor(), (Color{0.5f, 0.25f, 0.75f, 0.4f}));
  EXPECT_TRUE(Visual(r).Enabled());
}

TEST_P(AlphaAnimatedUiTest, FadingToZeroSwitchesItOffAndFadingBackSwitchesItOn) {
  Renderable& r = Make("Dialog");
  int calls = 0;
  ColorAnimation::AnimateAlpha(r, 0.0f, 0.1f, [&](Renderable*) { ++calls; });
  world.Step(3);
  EXPECT_TRUE(Visual(r).Enabled()) << "on while still visible";
  world.Step(10);
  ASSERT_EQ(calls, 1);
  EXPECT_EQ(r.GetColor().a, 0.0f);
  EXPECT_FALSE(Visual(r).Enabled()) << "off at 0, so it no longer draws or catches the pointer";
  EXPECT_TRUE(r.DisabledFromAnimator());

  ColorAnimation::AnimateAlpha(r, 1.0f, 0.1f);
  EXPECT_TRUE(Visual(r).Enabled()) << "on with the first step above 0";
  EXPECT_FALSE(r.DisabledFromAnimator());
  world.Step(10);
  EXPECT_EQ(r.GetColor().a, 1.0f);
  EXPECT_TRUE(Visual(r).Enabled());
}

TEST_P(AlphaAnimatedUiTest, SwitchedOffByOtherCodeItStaysOffThroughAFade) {
  Renderable& r = Make("Indicator");
  Visual(r).SetEnabled(false);  // other code
  ColorAnimation::AnimateAlpha(r, 1.0f, 0.1f);
  world.Step(10);
  EXPECT_FALSE(Visual(r).Enabled());
  EXPECT_FALSE(r.DisabledFromAnimator());
  EXPECT_EQ(r.GetColor().a, 1.0f) << "the colour is still written";

  // Faded to 0 while already off: the fade did not switch it off, so it does not switch it on.
  ColorAnimation::AnimateAlpha(r, 0.0f);
  ColorAnimation::AnimateAlpha(r, 0.8f);
  EXPECT_FALSE(Visual(r).Enabled());

  // Switched on again by that code, later fades take over the switching.
  Visual(r).SetEnabled(true);
  ColorAnimation::AnimateAlpha(r, 0.0f);
  EXPECT_FALSE(Visual(r).Enabled());
  ColorAnimation::AnimateAlpha(r, 0.8f);
  EXPECT_TRUE(Visual(r).Enabled());
}

INSTANTIATE_TEST_SUITE_P(AlphaAnimatedUi, AlphaAnimatedUiTest,
                         ::testing::Values(Kind{"Image",
                                                [](SceneObject& o) -> Renderable& {
                                                  o.AddComponent<platform::ui::Image>();
                                                  return o.AddComponent<AlphaAnimatedImage>();
                                                }},
                                           Kind{"Text",
                                                [](SceneObject& o) -> Renderable& {
                                                  o.AddComponent<platform::ui::Text>().SetText("Boost");
                                                  return o.AddComponent<AlphaAnimatedUiText>();
                                                }}),
                         [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Utilities::AlphaAnimation

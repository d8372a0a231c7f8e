// The boost meter on a small scene: a tap surface, a press-manager stand-in that records what it
// is told, a bonus announcer, and the gauge with its needle and percentage. The settings are
// written per test so the numbers stay plain.
#include "core/PlayCounters.h"
#include "platform/SceneObject.h"
#include "platform/data/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"
#include "progression/Boostmeter.h"
#include "progression/BoostmeterSettings.h"
#include "runtime/AlphaAnimatedImage.h"
#include "runtime/AlphaAnimatedUiText.h"
#include "runtime/ColorAnimationHandler.h"
#include "support/AssetsFolder.h"
#include "support/DesignerDataHelpers.h"
#include "support/IncomeFactorDoubles.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Game::BonusType;
using testing_support::FakeBonus;
using testing_support::FakeBonusView;
using testing_support::TestWorld;
using UI::Boosters::Boostmeter;
using UI::Boosters::BoostmeterSettings;

// Raising the event runs its subscribers before Tap returns, so the tests read the multiplier
// right after a tap without stepping a frame.
class FakeTaps : public UI::Boosters::TapSource {
 public:
  // The scene text names the component by this string, so it has to match the "type" entry in
  // SceneJson.
  static constexpr std::string_view TypeName = "TestTaps";
  platform::Event<platform::Vector3>& Taps() override { return taps; }
  void Tap() { taps.Raise({0.5f, 0.5f, 0}); }
  platform::Event<platform::Vector3> taps;
};

// Writes what it is told into a log shared with the test.
class FakePressManager : public UI::Boosters::SpeedMultiplierReceiver {
 public:
  static constexpr std::string_view TypeName = "TestPressManager";
  void OnMultiplierChange(float multiplier) override {
    // The log stays null until a test hooks one up, while values records each report from loading
    // onward.
    if (log) log->push_back("press " + std::to_string(multiplier));
    values.push_back(multiplier);
  }
  std::vector<std::string>* log = nullptr;
  std::vector<float> values;
};

// The defaults give round numbers for a gauge running from 1 to 3: a tap on an empty gauge adds
// 0.1 * 3 = 0.3, and the fall takes 0.5 a second.
struct Settings {
  float max = 3;
  std::string decrease = "[[0, 0.5, 0, 0]]";  // 0.5 a second everywhere
  std::string increase = "[[0, 0.1, 0, 0]]";  // a tenth of the maximum per tap
  float arrow = 90;
  float delay = 1.5f;
  float lerp = 0.3f;

  // The two curves are pasted in as raw JSON, so a test that replaces them must supply a valid
  // array of keys. The gradient is fixed, from green at 0 to red at 1.
  std::string Json() const {
    return "{\"MaxSpeedMultiplier\": " + std::to_string(max) + ", \"PercentDecreasePerSecByPercent\": " + decrease +
           ", \"PercentIncreasePerClickByPercent\": " + increase +
           ", \"ArrowMaxOffsetFromCenterInDegrees\": " + std::to_string(arrow) +
           R"(, "ColorChangeOfPercentTextGradient": {"colors": [[0, "#00ff00"], [1, "#ff0000"]]})" +
           ", \"DelayBeforeDisappear\": " + std::to_string(delay) + ", \"AlphaLerpTime\": " + std::to_string(lerp) +
           "}";
  }
};

// Paths starting with "/" are looked up from the scene's root and those starting with "./" from
// the gauge itself. Each type named here needs an entry in MakeRegistry, and Load finds "Needle"
// and "Percent" again by name, so a rename has to be made in both places.
constexpr const char* SceneJson = R"({"objects": [
  {"name": "Taps", "components": [{"type": "TestTaps"}]},
  {"name": "Press", "components": [{"type": "TestPressManager"}]},
  {"name": "Bonus", "components": [{"type": "TestBonusView"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Gauge", "components": [
       {"type": "RectTransform"}, {"type": "Image"}, {"type": "AlphaAnimatedImage"},
       {"type": "Boostmeter", "boostmeterSettings": "@BoostmeterSettings", "touchArea": "/Taps",
        "pressManager": "/Press", "bonusView": "/Bonus", "arrow": "./Needle", "percentText": "./Percent"}],
     "children": [
       {"name": "Needle", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "AlphaAnimatedImage"}]},
       {"name": "Percent", "components": [
          {"type": "RectTransform"}, {"type": "Text"}, {"type": "AlphaAnimatedUiText"}]}]}]}
]})";

// The settings test at the end reads its records through this registry too, without loading any
// scene.
platform::Registry MakeRegistry() {
  platform::Registry registry;
  platform::ui::RegisterUiComponents(registry);
  registry.AddComponent<Utilities::AlphaAnimation::ColorAnimationHandler>();
  registry.AddComponent<Utilities::AlphaAnimation::AlphaAnimatedImage>();
  registry.AddComponent<Utilities::AlphaAnimation::AlphaAnimatedUiText>();
  registry.AddComponent<FakeTaps>();
  registry.AddComponent<FakePressManager>();
  registry.AddComponent<FakeBonusView>();
  registry.AddComponent<Boostmeter>();
  registry.AddSettings<BoostmeterSettings>();
  return registry;
}

// The needle's turn about the view axis, in degrees within (-180, 180].
float NeedleAngle(const platform::ui::Image& needle) {
  float z = needle.Object().GetTransform().LocalRotation().EulerAngles().z;
  // A full gauge turns the needle to 270 degrees as Euler angles report it, which reads here as
  // -90 and can be compared with the expected angle directly.
  return z > 180 ? z - 360 : z;
}

class BoostmeterTest : public ::testing::Test {
 protected:
  // Settings must be passed in here, because they are written to disk before the scene that refers
  // to them is loaded. The pointers gathered afterwards belong to the scene and are only good
  // while the world lives.
  void Load(const Settings& settings = {}) {
    testing_support::AssetsFolder folder("boostmeter");
    folder.Write("settings/BoostmeterSettings.json", settings.Json());
    folder.Write("scene.json", SceneJson);
    ASSERT_THAT(testing_support::LoadLines(world.Engine(), MakeRegistry(), folder.Path()), testing::IsEmpty());
    auto& scene = world.Engine().GetScene();
    meter = scene.FindObjectOfType<Boostmeter>();
    taps = scene.FindObjectOfType<FakeTaps>();
    press = scene.FindObjectOfType<FakePressManager>();
    bonusView = scene.FindObjectOfType<FakeBonusView>();
    needle = meter->Object().FindChild("Needle")->GetComponent<platform::ui::Image>();
    percent = meter->Object().FindChild("Percent")->GetComponent<platform::ui::Text>();
    plate = meter->Object().GetComponent<platform::ui::Image>();
    // One frame passes before a test touches the gauge, so each test starts from a scene that has
    // already run.
    world.Step();
  }
  // The alpha is read from the gauge's own image, so it shows what is on screen now, whereas
  // TargetAlpha tells where the fade is heading.
  float Alpha() const { return plate->GetColor().a; }

  // Members are destroyed in reverse order of declaration, so this has to stay above the world.
  std::vector<std::string> log;  // outlives the world, whose teardown still reports
  TestWorld world;
  Boostmeter* meter = nullptr;
  FakeTaps* taps = nullptr;
  FakePressManager* press = nullptr;
  FakeBonusView* bonusView = nullptr;
  platform::ui::Image* needle = nullptr;
  platform::ui::Text* percent = nullptr;
  platform::ui::Image* plate = nullptr;
};

TEST_F(BoostmeterTest, TheNeedleAndThePercentageFollowTheClampedMultiplier) {
  Load();  // maximum 3, needle at 90 degrees when empty
  struct Case {
    float set, multiplier, angle;
    const char* text;
  };
  // The gauge fraction is (multiplier - 1) / (maximum - 1) and the needle stands at 90 - 180 *
  // fraction. For 1.59 that is 0.59 / 2 = 0.295, so the angle is 90 - 53.1 = 36.9 and the text
  // drops the half percent to read 29%. Values outside 1 to 3 land on the nearer end, and NaN
  // lands on 1.
  for (const Case& c :
       {Case{2, 2, 0, "50%"}, Case{1, 1, 90, "0%"}, Case{3, 3, -90, "100%"}, Case{1.59f, 1.59f, 36.9f, "29%"},
        Case{0.2f, 1, 90, "0%"}, Case{7, 3, -90, "100%"}, Case{NAN, 1, 90, "0%"}}) {
    meter->SetSpeedMultiplier(c.set);
    EXPECT_FLOAT_EQ(meter->SpeedMultiplier(), c.multiplier) << c.set;
    EXPECT_NEAR(NeedleAngle(*needle), c.angle, 0.05f) << c.set;
    EXPECT_EQ(percent->GetText(), c.text) << c.set << " is truncated, never rounded up";
    // The receiver gets the clamped value and not the requested one: a request for 7 arrives as 3.
    EXPECT_EQ(press->values.back(), c.multiplier) << c.set;
  }
  // The colour is the gradient's at the gauge fraction; its alpha stays the fade's (0: idle).
  meter->SetSpeedMultiplier(2);
  // A multiplier of 2 is a fraction of 0.5, halfway between green and red, hence equal parts of
  // both.
  EXPECT_NEAR(percent->GetColor().r, 0.5f, 0.01f);
  EXPECT_NEAR(percent->GetColor().g, 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(percent->GetColor().a, 0);
}

TEST_F(BoostmeterTest, ThePressManagerIsToldBeforeTheEventsSubscribers) {
  Load();
  // Hooked up after loading, so reports made while the scene starts do not appear in the expected
  // sequence.
  press->log = &log;
  // The subscriber writes to the same log as the press manager, which turns the order of the two
  // calls into the order of the entries.
  meter->MultiplierChange.Subscribe([&](float m) { log.push_back("event " + std::to_string(m)); });
  meter->SetSpeedMultiplier(2);
  EXPECT_THAT(log, testing::ElementsAre("press " + std::to_string(2.0f), "event " + std::to_string(2.0f)));
}

TEST_F(BoostmeterTest, TapsRiseByTheCurveAndTheFactorNeverLeavesItsRange) {
  Settings settings;
  // A second key halves the rise at the full end, so the amount per tap depends on where the gauge
  // stands. The first tap reads the curve at 0 and adds 0.1 * 3.
  settings.increase = "[[0, 0.1, 0, 0], [1, 0.05, 0, 0]]";
  Load(settings);
  // Taps are checked as a difference from this reading, so the test does not depend on the counter
  // starting at zero.
  const auto tapsBefore = Game::PlayCounters::Of(world.Engine()).boostTaps;
  taps->Tap();
  EXPECT_NEAR(meter->SpeedMultiplier(), 1.3f, 1e-5f) << "curve(0) * maximum";
  // Even at the lower key a tap is worth 0.05 * 3 = 0.15, so forty of them far exceed the 1.7
  // still missing and the clamp must act.
  for (int i = 0; i < 40; ++i) taps->Tap();
  EXPECT_FLOAT_EQ(meter->SpeedMultiplier(), 3);
  // Taps on a full gauge still count, which makes 1 + 40 = 41.
  EXPECT_EQ(Game::PlayCounters::Of(world.Engine()).boostTaps - tapsBefore, 41);
  // Falling from 3 to 1 at 0.5 a second takes 4 seconds; the rest of the time would show a fall
  // that went on below 1.
  world.RunFor(20);
  EXPECT_FLOAT_EQ(meter->SpeedMultiplier(), 1);
  // Every report is checked, because a value out of range for a single frame would be missed by
  // looking at the end alone.
  for (float v : press->values) {
    EXPECT_GE(v, 1);
    EXPECT_LE(v, 3);
  }
}

TEST_F(BoostmeterTest, ItFallsByTheCurveTimesTheFrameTime) {
  Load();
  meter->SetSpeedMultiplier(2);
  world.RunFor(1);
  // Unlike the rise per tap, the fall is not scaled by the maximum: with that factor the gauge
  // would lose 1.5 a second and already be empty. The tolerance leaves room for the run being made
  // of whole frames.
  EXPECT_NEAR(meter->SpeedMultiplier(), 1.5f, 0.01f) << "0.5 a second";
}

TEST_F(BoostmeterTest, AnEmptyGaugeFadesAfterItsDelayAndATapCancelsTheFade) {
  Load();
  EXPECT_FLOAT_EQ(Alpha(), 0) << "hidden from the start";
  EXPECT_FLOAT_EQ(meter->TargetAlpha(), 0);

  taps->Tap();
  // Slightly longer than the 0.3 s fade, so the gauge has fully appeared; the multiplier is still
  // above 1 by then.
  world.RunFor(0.35);
  EXPECT_FLOAT_EQ(Alpha(), 1);
  EXPECT_FLOAT_EQ(meter->TargetAlpha(), 1);

  // 0.3 above 1 at 0.5 a second: empty after 0.6 s, then 1.5 s on screen and 0.3 s of fading.
  ASSERT_TRUE(world.RunUntil([&] { return meter->TargetAlpha() == 0; }, 1));
  // The target drops to 0 as soon as the gauge is empty, so IsDisappearing covers the waiting as
  // well as the fading itself.
  EXPECT_TRUE(meter->IsDisappearing());
  world.RunFor(1.4);
  EXPECT_FLOAT_EQ(Alpha(), 1) << "still waiting out the delay";
  // Together 1.4 + 0.5 = 1.9 s have passed, just over the 1.5 + 0.3 = 1.8 s the delay and the fade
  // need.
  world.RunFor(0.5);
  EXPECT_FLOAT_EQ(Alpha(), 0);
  EXPECT_FALSE(meter->IsDisappearing());

  // Emptied again, and tapped halfway through the fade: it comes back and stays.
  taps->Tap();
  ASSERT_TRUE(world.RunUntil([&] { return meter->TargetAlpha() == 0; }, 2));
  // The delay of 1.5 s plus half of the 0.3 s fade. The two assertions that follow make sure the
  // tap really falls inside the fade.
  world.RunFor(1.65);
  ASSERT_GT(Alpha(), 0);
  ASSERT_LT(Alpha(), 1);
  taps->Tap();
  // The cancelling happens within the tap, before another frame runs.
  EXPECT_FALSE(meter->IsDisappearing());
  world.RunFor(0.35);
  EXPECT_FLOAT_EQ(Alpha(), 1);
  EXPECT_FLOAT_EQ(meter->TargetAlpha(), 1);
}

TEST_F(BoostmeterTest, ASpeedBonusHoldsTheMaximumIgnoresTapsAndTheGaugeFallsAfterIt) {
  Load();
  const FakeBonus money(BonusType::Money, 4);
  // The flag tells a bonus that starts (true) from one that ends (false).
  bonusView->event.Raise(money, true);
  EXPECT_FLOAT_EQ(meter->SpeedMultiplier(), 1) << "the money bonus is not the gauge's";
  EXPECT_FALSE(meter->IsBonusEnabled());

  const FakeBonus speed(BonusType::SpeedBoost, 2);
  bonusView->event.Raise(speed, true);
  // The gauge goes to its own maximum of 3, not to the 2 this bonus was built with.
  EXPECT_FLOAT_EQ(meter->SpeedMultiplier(), 3);
  world.RunFor(0.35);
  EXPECT_FLOAT_EQ(Alpha(), 1) << "shown while it holds";
  const auto tapsBefore = Game::PlayCounters::Of(world.Engine()).boostTaps;
  meter->SetSpeedMultiplier(2);  // nudged: the hold is no clamp, only the falling stands still
  taps->Tap();
  EXPECT_FLOAT_EQ(meter->SpeedMultiplier(), 2) << "a tap during the bonus changes nothing";
  EXPECT_EQ(Game::PlayCounters::Of(world.Engine()).boostTaps, tapsBefore) << "and is not counted";
  // Without the hold, five seconds at 0.5 a second would bring 2 down to 1.
  world.RunFor(5);
  EXPECT_FLOAT_EQ(meter->SpeedMultiplier(), 2) << "no falling during the bonus";

  bonusView->event.Raise(speed, false);
  EXPECT_FLOAT_EQ(meter->SpeedMultiplier(), 3) << "the end sets the maximum too";
  world.RunFor(1);
  EXPECT_NEAR(meter->SpeedMultiplier(), 2.5f, 0.01f) << "then it falls as usual";
  taps->Tap();
  // The tap is heard again once the bonus is over and lifts the gauge from about 2.5 to 2.8.
  EXPECT_GT(meter->SpeedMultiplier(), 2.5f);
}

TEST_F(BoostmeterTest, ASpeedBonusStartingWhileTheGaugeWaitsToFadeKeepsItShown) {
  Load();
  taps->Tap();
  // The tap leaves the gauge at 1.3, which is empty after 0.6 s; the run stops there, with the
  // delay barely begun.
  ASSERT_TRUE(world.RunUntil([&] { return meter->IsDisappearing(); }, 2));
  bonusView->event.Raise(FakeBonus(BonusType::SpeedBoost, 2), true);
  EXPECT_FALSE(meter->IsDisappearing());
  // Longer than the 1.8 s of delay and fade, so a fade that had survived the bonus would have
  // hidden the gauge by now.
  world.RunFor(3);
  EXPECT_FLOAT_EQ(Alpha(), 1);
}

TEST_F(BoostmeterTest, ASwitchedOffGaugeLeavesThePressAtNormalSpeed) {
  Load();
  taps->Tap();
  meter->SetEnabled(false);
  // The tap had raised the press to 1.3. A disabled gauge no longer falls, so it has to report 1
  // on its way out or the press would keep the extra speed.
  EXPECT_FLOAT_EQ(press->values.back(), 1);
  meter->SetEnabled(true);
  taps->Tap();
  EXPECT_GT(meter->SpeedMultiplier(), 1) << "taps heard again";
}

TEST(BoostmeterSettings, SettingsThatCannotDriveTheGaugeAreRefusedAtLoad) {
  const platform::Registry registry = MakeRegistry();
  const std::string curve = "[[0, 0.1, 0, 0]]";
  const std::string gradient = R"({"colors": [[0, "#00ff00"]]})";
  // The arguments are pieces of JSON text and not numbers, so a case can pass an empty list or
  // leave something out.
  const auto json = [&](const std::string& max, const std::string& decrease, const std::string& colors,
                        const std::string& delay, const std::string& lerp) {
    std::string text = "{\"MaxSpeedMultiplier\": " + max + ", \"ArrowMaxOffsetFromCenterInDegrees\": 90";
    // An empty argument omits the key altogether, which is a different case from a curve present
    // but without keys.
    if (!decrease.empty()) text += ", \"PercentDecreasePerSecByPercent\": " + decrease;
    text += ", \"PercentIncreasePerClickByPercent\": " + curve + ", \"ColorChangeOfPercentTextGradient\": " + colors +
            ", \"DelayBeforeDisappear\": " + delay + ", \"AlphaLerpTime\": " + lerp + "}";
    return text;
  };
  struct Case {
    std::string text;
    const char* problem;
  };
  // A maximum of exactly 1 is refused along with smaller ones, since the gauge would span no range
  // and its fraction would divide by zero. Each case breaks a single setting and keeps the others
  // valid.
  for (const Case& c : {Case{json("1", curve, gradient, "1", "0.3"), "MaxSpeedMultiplier"},
                        Case{json("0.5", curve, gradient, "1", "0.3"), "MaxSpeedMultiplier"},
                        Case{json("2", "", gradient, "1", "0.3"), "PercentDecreasePerSecByPercent"},
                        Case{json("2", "[]", gradient, "1", "0.3"), "PercentDecreasePerSecByPercent"},
                        Case{json("2", curve, R"({"colors": []})", "1", "0.3"), "ColorChangeOfPercentTextGradient"},
                        Case{json("2", curve, gradient, "-1", "0.3"), "DelayBeforeDisappear"},
                        Case{json("2", curve, gradient, "1", "-0.1"), "AlphaLerpTime"}}) {
    std::vector<std::string> errors;
    testing_support::ReadRecord<BoostmeterSettings>(registry, c.text, &errors);
    // Exactly one error shows that the valid settings around the broken one raise no complaint; it
    // must be fatal because the next line reads the first entry.
    ASSERT_EQ(errors.size(), 1u) << c.text;
    EXPECT_THAT(errors[0], testing::HasSubstr(c.problem));
  }
  std::vector<std::string> errors;
  // Zero is the allowed lower limit for both times: no waiting and no gradual fade.
  testing_support::ReadRecord<BoostmeterSettings>(registry, json("2", curve, gradient, "0", "0"), &errors);
  EXPECT_THAT(errors, testing::IsEmpty());
}

}  // namespace

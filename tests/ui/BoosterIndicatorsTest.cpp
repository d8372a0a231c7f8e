// The badges of the running boosters: one per type from the pool, stacked from the top in order
// of appearance, faded in and out, closing up when one leaves, counting the booster's time.
#include "core/BoosterType.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/BoostersSettings.h"
#include "runtime/ObjectPool.h"
#include "runtime/Timer.h"
#include "runtime/TimerText.h"
#include "support/TestWorld.h"
#include "ui/BoosterIndicator.h"
#include "ui/BoosterIndicatorsManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using Game::BoosterType;
using UI::BoosterIndicator;
using UI::BoosterIndicatorsManager;

// Builds a badge template and a manager by hand in a headless world, then drives them only through
// the booster event of the settings object. Announce raises that event, the manager adds or drops
// badges in answer, and the tests step the world's clock before reading positions, texts and the
// pool. An entry joins or leaves the manager's list at the event itself, while movement and fading
// need frames, so list checks may follow an announcement directly and position checks may not.
class BoosterIndicatorsTest : public ::testing::Test {
 protected:
  static constexpr float Height = 230, BadgeHeight = 96, Spacing = 10, AppearOffset = 40;

  BoosterIndicatorsTest() {
    platform::Engine& engine = world.Engine();
    platform::SceneObject& badge = engine.CreateTemplate("Booster Indicator");
    platform::ui::RectTransform::Require(badge).SetSizeDelta({76, BadgeHeight});
    auto* icon = &engine.CreateTemplate("Icon", &badge).AddComponent<platform::ui::Image>();
    auto* multiplier = &engine.CreateTemplate("Multiplier", &badge).AddComponent<platform::ui::Text>();
    platform::SceneObject& countdown = engine.CreateTemplate("Countdown", &badge);
    countdown.AddComponent<platform::ui::Text>();
    countdown.AddComponent<Utilities::TimerText>();
    auto* timer = &countdown.AddComponent<Utilities::Timer>();
    badgeTemplate = &badge.AddComponent<BoosterIndicator>();
    badgeTemplate->SetParts(icon, multiplier, timer);

    platform::SceneObject& object = engine.CreateObject("Booster Indicators");
    object.SetActive(false);  // wired before it wakes, as the scene loader does
    platform::ui::RectTransform::Require(object).SetSizeDelta({80, Height});
    manager = &object.AddComponent<BoosterIndicatorsManager>();
    manager->SetReferences(badgeTemplate, &boosters, nullptr);
    manager->SetTiming(0.3f, 0.3f, AppearOffset, Spacing);
    object.SetActive(true);
    // One frame passes with the manager awake before any test announces a booster.
    world.Step();
  }

  // `on` true starts or restarts a type, false ends it; the tests pass the same multiplier and
  // time for both.
  void Announce(BoosterType type, float multiplier, float time, bool on) {
    boosters.ChangeBoosterTypeMutiplier().Raise(type, multiplier, time, on);
  }
  // Index 0 is the oldest running badge. at() throws when there are fewer badges, and an index
  // names another badge once an older one has left.
  BoosterIndicator& Badge(std::size_t i) { return *manager->CurrentActiveBoosterIndicators().at(i).Indicator.Get(); }
  // Resting height relative to the middle of the 230 high panel: slot 0 is at (230 - 96) / 2 = 67,
  // slot 1 at 67 - 106 = -39. A new badge starts 40 higher, so the first one begins near 107.
  static float SlotY(int i) { return (Height - BadgeHeight) / 2 - (BadgeHeight + Spacing) * static_cast<float>(i); }
  static std::string Countdown(const BoosterIndicator& badge) { return badge.Timer()->DisplayText(); }

  Settings::UI::Tabs::BoostersSettings boosters;  // outlives the scene, as settings assets do
  testing_support::TestWorld world;
  BoosterIndicator* badgeTemplate = nullptr;
  BoosterIndicatorsManager* manager = nullptr;
};

TEST_F(BoosterIndicatorsTest, TwoTypesGiveTwoBadgesOlderOnTopAndTheOtherClosesUpWhenItEnds) {
  Announce(BoosterType::MultiplierIncome, 2, 60, true);
  world.Step();
  EXPECT_NEAR(Badge(0).Position().y, SlotY(0) + AppearOffset, 5) << "starts above its place";
  world.RunFor(0.1);
  Announce(BoosterType::GameSpeed, 1.5f, 120, true);
  world.RunFor(0.5);
  ASSERT_EQ(manager->CurrentActiveBoosterIndicators().size(), 2u);
  // References are kept because the income entry leaves the list below while its object is still
  // fading, and Badge(0) then means the speed badge.
  BoosterIndicator& income = Badge(0);
  BoosterIndicator& speed = Badge(1);
  EXPECT_NEAR(income.Position().y, SlotY(0), 0.01) << "the older on top";
  EXPECT_NEAR(speed.Position().y, SlotY(1), 0.01);
  EXPECT_EQ(income.MultiplierText()->GetText(), "2x");
  EXPECT_EQ(speed.MultiplierText()->GetText(), "1.5x");
  // About 0.6 of the 60 seconds have gone, yet the text must still read a full minute.
  EXPECT_EQ(Countdown(income), "01:00") << "in minutes and seconds";
  EXPECT_EQ(Countdown(speed), "02:00");
  EXPECT_EQ(income.Object().Parent(), &manager->Object());

  Announce(BoosterType::MultiplierIncome, 2, 60, false);
  ASSERT_EQ(manager->CurrentActiveBoosterIndicators().size(), 1u);
  EXPECT_EQ(&Badge(0), &speed);
  world.RunFor(0.5);
  EXPECT_NEAR(speed.Position().y, SlotY(0), 0.01) << "slid up into the older one's place";
  EXPECT_FALSE(income.Object().ActiveSelf()) << "faded out and back in the pool";
  EXPECT_FALSE(income.Timer()->IsActivated()) << "its countdown stopped";
}

TEST_F(BoosterIndicatorsTest, ARestartOfARunningTypeKeepsOneBadgeAndCountsTheNewTime) {
  Announce(BoosterType::GameSpeed, 2, 60, true);
  // Twenty seconds in, a countdown that was not restarted would read about 00:40 instead of 01:00.
  world.RunFor(20);
  Announce(BoosterType::GameSpeed, 2, 60, true);
  world.Step();
  ASSERT_EQ(manager->CurrentActiveBoosterIndicators().size(), 1u);
  EXPECT_EQ(Countdown(Badge(0)), "01:00");
  Announce(BoosterType::GameSpeed, 2, 60, false);
  EXPECT_TRUE(manager->CurrentActiveBoosterIndicators().empty());
  Announce(BoosterType::GameSpeed, 2, 60, false);  // an end with no badge changes nothing
  EXPECT_TRUE(manager->CurrentActiveBoosterIndicators().empty());
}

TEST_F(BoosterIndicatorsTest, BadgesComeFromThePoolAndGoBackToIt) {
  Announce(BoosterType::GameSpeed, 2, 60, true);
  world.Step();
  const BoosterIndicator* first = &Badge(0);
  Announce(BoosterType::GameSpeed, 2, 60, false);
  world.RunFor(0.5);
  // The count is compared with itself one pull later, since only the difference of one matters.
  // The 0.5 seconds before it outlast the 0.3 second timings, so the badge is back by then.
  const int pooled = Utilities::ObjectPool::CurrentObjectsCount();
  EXPECT_GE(pooled, 1);
  Announce(BoosterType::MultiplierIncome, 3, 300, true);
  world.Step();
  EXPECT_EQ(&Badge(0), first) << "the same copy again";
  EXPECT_EQ(Utilities::ObjectPool::CurrentObjectsCount(), pooled - 1);
  EXPECT_TRUE(first->Object().ActiveSelf());
  EXPECT_EQ(Countdown(Badge(0)), "05:00");
}

}  // namespace

// The rewarded break panel over the break host: the countdown's end pays once, an early close
// pays nothing, and a second request while a break is open is refused.
#include "ui/BreakPanel.h"

#include "core/PlayCounters.h"
#include "host/ReciveAndroidMsgUtil.h"
#include "host/SendMsgAndroidUtil.h"
#include "platform/SceneObject.h"
#include "platform/host/BreakHost.h"
#include "platform/host/Host.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using testing_support::TestWorld;

// Kept short because the tests derive their waits and expected label texts from it: the countdown
// opens at "3", and half of it leaves 1.5 seconds.
constexpr float BreakSeconds = 3;

class BreakPanelTest : public ::testing::Test {
 protected:
  BreakPanelTest() {
    platform::Engine& engine = world.Engine();
    platform::Host::Of(engine).SetBackend(std::make_unique<platform::BreakHost>());
    sender = &engine.CreateObject("Bridge").AddComponent<SendMsgAndroidUtil>();
    engine.CreateObject("ReciveAndroidMsgUtil").AddComponent<ReciveAndroidMsgUtil>();
    // The panel sits on the root and the screen is its child, so hiding the screen leaves the
    // panel's own object active. Switching off the root, as one test does, takes both down.
    platform::SceneObject& root = engine.CreateObject("Break Panel");
    screen = &engine.CreateObject("Screen", &root);
    countdown = &engine.CreateObject("Seconds", screen).AddComponent<platform::ui::Text>();
    reward = &engine.CreateObject("Reward", screen).AddComponent<platform::ui::Text>();
    close = &engine.CreateObject("Close", screen).AddComponent<platform::ui::Button>();
    panel = &root.AddComponent<UI::BreakPanel>();
    // Parts and break length are handed over before the first step, so the panel already has them
    // when the world first runs.
    panel->SetParts(screen, countdown, reward, close);
    panel->SetBreakSeconds(BreakSeconds);
    world.Step();
  }
  // Files a request whose callback records its own ad type, so `paid` shows how many rewards came
  // and which requests earned them. The callback keeps the bare pointer and reads it only when
  // paid, so pass string literals or text that outlives the break.
  void Request(const char* adType) {
    sender->ClickWatchAdBtn(adType, [this, adType] { paid.emplace_back(adType); });
  }

  TestWorld world;
  // These pointers are borrowed from objects created in the world's engine; the fixture never
  // deletes them.
  SendMsgAndroidUtil* sender = nullptr;
  platform::SceneObject* screen = nullptr;
  platform::ui::Text* countdown = nullptr;
  platform::ui::Text* reward = nullptr;
  platform::ui::Button* close = nullptr;
  UI::BreakPanel* panel = nullptr;
  std::vector<std::string> paid;
};

TEST_F(BreakPanelTest, TheCountdownsEndPaysOnceAndCloses) {
  EXPECT_FALSE(screen->ActiveSelf());
  Request("SpeedBtn");
  ASSERT_TRUE(panel->IsOpen());
  EXPECT_TRUE(screen->ActiveSelf());
  EXPECT_EQ(countdown->GetText(), "3");
  EXPECT_EQ(reward->GetText(), "RewardSpeedBtn");
  world.RunFor(BreakSeconds / 2);
  // With 1.5 of 3 seconds left the label reads "2", so a part second is not cut down to "1".
  EXPECT_EQ(countdown->GetText(), "2");
  EXPECT_TRUE(paid.empty()) << "nothing before the end";
  ASSERT_TRUE(world.RunUntil([&] { return !paid.empty(); }, BreakSeconds));
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_FALSE(screen->ActiveSelf());
  // Six more seconds would expose a second payment from a countdown that kept running.
  world.RunFor(BreakSeconds * 2);
  EXPECT_EQ(paid, std::vector<std::string>{"SpeedBtn"});
  EXPECT_EQ(Game::PlayCounters::Of(world.Engine()).rewardsGranted, 1);
}

TEST_F(BreakPanelTest, ClosingEarlyPaysNothingAndTheNextBreakCanStillPay) {
  Request("SpeedBtn");
  world.RunFor(1);
  close->OnClick().Raise();
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_FALSE(screen->ActiveSelf());
  // Only about two seconds were left at the close, so six would let a surviving countdown reach
  // its end.
  world.RunFor(BreakSeconds * 2);
  EXPECT_TRUE(paid.empty());

  Request("SpeedBtn");
  ASSERT_TRUE(panel->IsOpen());
  // The extra half second keeps the check clear of the exact frame on which the countdown ends.
  world.RunFor(BreakSeconds + 0.5);
  EXPECT_EQ(paid, std::vector<std::string>{"SpeedBtn"});
}

TEST_F(BreakPanelTest, APanelSwitchedOffCancelsItsBreakSoLaterOnesStillOpen) {
  Request("SpeedBtn");
  panel->Object().SetActive(false);
  world.RunFor(BreakSeconds * 2);
  EXPECT_TRUE(paid.empty());
  panel->Object().SetActive(true);
  // Switching the panel back on must not resume the cancelled break.
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_FALSE(screen->ActiveSelf());
  // A different ad type proves the payment belongs to this request and not the cancelled one.
  Request("IncomeBtn");
  EXPECT_EQ(reward->GetText(), "RewardIncomeBtn");
  world.RunFor(BreakSeconds + 0.5);
  EXPECT_EQ(paid, std::vector<std::string>{"IncomeBtn"});
}

TEST_F(BreakPanelTest, ASecondRequestWhileOpenIsRefused) {
  Request("SpeedBtn");
  world.RunFor(1);
  Request("IncomeBtn");
  EXPECT_EQ(reward->GetText(), "RewardSpeedBtn") << "the open break is left as it was";
  // Nine seconds would cover both breaks back to back, so a request queued instead of refused
  // would show up in `paid`.
  world.RunFor(BreakSeconds * 3);
  EXPECT_EQ(paid, std::vector<std::string>{"SpeedBtn"});
  EXPECT_FALSE(panel->IsOpen());
}

}  // namespace

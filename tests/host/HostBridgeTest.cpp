// The host bridge: messages to the host, the rewarded round trip and its registry, custom
// rewards, the screen messages of the camera, the receiver and relay lifetimes.
#include "core/PlayCounters.h"
#include "host/AndroidAdHelper.h"
#include "host/LoadScene.h"
#include "host/MoveCameraAds.h"
#include "host/ObjectsEnablerOnAwake.h"
#include "host/ReciveAndroidMsgUtil.h"
#include "host/SendMsgAndroidUtil.h"
#include "platform/SceneObject.h"
#include "platform/host/Host.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing_support::LogCapture;
using testing_support::TestWorld;

// Records what the game sends; the test queues the host's calls.
class FakeHost : public platform::HostBackend {
 public:
  // An empty text means that Start succeeds; any other text makes Start fail and is handed back as
  // the error.
  explicit FakeHost(std::string failure = {}) : failure(std::move(failure)) {}
  bool Start(std::string& error) override {
    error = failure;
    return failure.empty();
  }
  // The view is copied into a string because the text behind it need not outlive the call.
  void Invoke(std::string_view message) override { sent.emplace_back(message); }
  // Appends to the caller's list and then empties the queue, so a queued call is delivered once
  // and not again on the next poll.
  void Poll(std::vector<platform::HostCall>& calls) override {
    for (auto& c : queued) calls.push_back(c);
    queued.clear();
  }
  std::vector<std::string> sent;
  std::vector<platform::HostCall> queued;
  std::string failure;
};

// The pointers stay null until Build has run, so each test calls it first with the host it wants.
// A test of a failing start opens its log capture before that.
class HostBridgeTest : public ::testing::Test {
 protected:
  // host: null for no host at all.
  void Build(std::unique_ptr<FakeHost> backend) {
    // The raw pointer is taken before the move, which leaves backend null. The engine's Host owns
    // the fake from then on; with a null backend, host stays null and Answer must not be used.
    host = backend.get();
    platform::Host::Of(world.Engine()).SetBackend(std::move(backend));
    platform::SceneObject& bridge = world.Engine().CreateObject("Bridge");
    sender = &bridge.AddComponent<SendMsgAndroidUtil>();
    receiver = &world.Engine().CreateObject("ReciveAndroidMsgUtil").AddComponent<ReciveAndroidMsgUtil>();
    world.Step();
  }
  // Queues one call as the host would make it and runs one step, in which it is polled and
  // delivered by method name. The effects can be checked as soon as this returns.
  void Answer(std::string method, std::string argument) {
    host->queued.push_back({std::move(method), std::move(argument)});
    world.Step();
  }
  Game::PlayCounters& Counters() { return Game::PlayCounters::Of(world.Engine()); }

  TestWorld world;
  FakeHost* host = nullptr;
  SendMsgAndroidUtil* sender = nullptr;
  ReciveAndroidMsgUtil* receiver = nullptr;
};

TEST_F(HostBridgeTest, EveryOperationSendsItsOneMessage) {
  Build(std::make_unique<FakeHost>());
  struct Case {
    std::function<void(SendMsgAndroidUtil&)> send;
    const char* message;
  };
  // Messages are compared exactly, spelling included, so tidying CancleBtn here would break the
  // match with the sender. Operations that take a name join it to a fixed prefix: "Force" gives
  // SkillUpForce, and "LevelUpPanel" with false gives CloseLevelUpPanel.
  const std::vector<Case> cases = {
      {[](auto& s) { s.ClickOpenSettingBtn(); }, "OpenSetting"},
      {[](auto& s) { s.ClickOpenSettingBtn(false); }, "CloseSetting"},
      {[](auto& s) { s.ClickStartGameBtn(); }, "StartGame"},
      {[](auto& s) { s.ClickPauseBtn(); }, "PauseGame"},
      {[](auto& s) { s.ClickPauseBtn(false); }, "ContinueGame"},
      {[](auto& s) { s.ClickContinueGameBtn(); }, "ContinueGame"},
      {[](auto& s) { s.ClickQuitCurrentGameBtn(); }, "QuitCurrentGame"},
      {[](auto& s) { s.GameOver(); }, "GameOver"},
      {[](auto& s) { s.ClickRestartGameBtn(); }, "RestartGame"},
      {[](auto& s) { s.ClickExitGameBtn(); }, "ExitGame"},
      {[](auto& s) { s.ClickReturnBtn(); }, "ReturnBtn"},
      {[](auto& s) { s.ClickHomeBtn(); }, "HomeBtn"},
      {[](auto& s) { s.ClickBgMusicBtn(false); }, "CloseBgMusic"},
      {[](auto& s) { s.ClickAudioBtn(); }, "OpenAudio"},
      {[](auto& s) { s.ClickAudioBtn(false); }, "CloseAudio"},
      {[](auto& s) { s.ClickVibrateBtn(false); }, "CloseVibrate"},
      {[](auto& s) { s.ClickRankBtn(); }, "OpenRank"},
      {[](auto& s) { s.ClickOpenSkinBtn(false); }, "CloseSelectSkin"},
      {[](auto& s) { s.ClickSelectBtn("scene2"); }, "Clickscene2"},
      {[](auto& s) { s.ClickConfirmBtn(); }, "ConfirmBtn"},
      {[](auto& s) { s.ClickCancleBtn(); }, "CancleBtn"},
      {[](auto& s) { s.ClickBuyBtn(); }, "BuyBtn"},
      {[](auto& s) { s.ClickStoreBtn(); }, "StoreBtn"},
      {[](auto& s) { s.ClickSkillUpBtn("Force"); }, "SkillUpForce"},
      {[](auto& s) { s.ClickUseSkillBtn(); }, "UseSkillBtn"},
      {[](auto& s) { s.ClickOpenUIBtn("SetttingPanel"); }, "OpenSetttingPanel"},
      {[](auto& s) { s.ClickOpenUIBtn("LevelUpPanel", false); }, "CloseLevelUpPanel"},
      {[](auto& s) { s.LoadScene("Game"); }, "LoadGame"},
  };
  // The list is cleared before each send, so the comparison fails on an extra message as well as
  // on a wrong or absent one.
  for (const Case& c : cases) {
    host->sent.clear();
    c.send(*sender);
    EXPECT_EQ(host->sent, std::vector<std::string>{c.message});
  }
  // Build sends nothing that is counted, so the total equals the number of cases.
  EXPECT_EQ(Counters().hostMessages, static_cast<std::int64_t>(cases.size()));
}

TEST_F(HostBridgeTest, WithoutAHostNothingIsSentAndARewardIsNeverPaid) {
  Build(nullptr);
  LogCapture log;
  int paid = 0;
  sender->ClickPauseBtn();
  sender->ClickWatchAdBtn("SpeedBtn", [&] { ++paid; });
  EXPECT_EQ(log.Count("RewardSpeedBtn"), 1) << "the key goes to the log";
  // The action is not even registered, which is why the answer given next finds nothing to pay.
  EXPECT_FALSE(sender->actDict.has_value());
  // Called directly, since there is no fake host to queue the answer through.
  receiver->GetAndroidMsg("RewardSpeedBtn");
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(Counters().hostMessages, 0);
  EXPECT_EQ(log.Count("JavaObject异常"), 0) << "no host is the ordinary desktop case, not an error";
}

TEST_F(HostBridgeTest, AHostThatFailsToStartIsLoggedAndLeftOut) {
  // Opened before Build because the failed start is logged while Build runs.
  LogCapture log;
  Build(std::make_unique<FakeHost>("cannot start ./host"));
  EXPECT_EQ(log.Count("JavaObject异常 cannot start ./host"), 1);
  // A backend that is set but failed to start counts as no host, so the message sent next is
  // dropped and not counted.
  EXPECT_FALSE(SendMsgAndroidUtil::HasHostObject());
  sender->ClickStartGameBtn();
  EXPECT_EQ(Counters().hostMessages, 0);
}

TEST_F(HostBridgeTest, TheFirstActionOfAKeyStaysAndPaysOnEveryAnswer) {
  Build(std::make_unique<FakeHost>());
  int first = 0, second = 0;
  sender->ClickWatchAdBtn("EarningsDialog", [&] { ++first; });
  sender->ClickWatchAdBtn("EarningsDialog", [&] { ++second; });
  // Both requests reach the host although the second action is discarded: keeping the first action
  // does not suppress the message.
  EXPECT_EQ(host->sent, (std::vector<std::string>{"RewardEarningsDialog", "RewardEarningsDialog"}));
  LogCapture log;
  // Paying does not use up the registration, so two answers run the first action twice.
  Answer("GetAndroidMsg", "RewardEarningsDialog");
  Answer("GetAndroidMsg", "RewardEarningsDialog");
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(log.Count("有参奖励发放!"), 2);
  EXPECT_EQ(Counters().rewardsGranted, 2);
}

TEST_F(HostBridgeTest, BadRequestsAndUnknownAnswersPayNothing) {
  Build(std::make_unique<FakeHost>());
  LogCapture log;
  int paid = 0;
  // An empty key is refused before anything is sent, so the host sees no bare "Reward" message.
  sender->ClickWatchAdBtn("", [&] { ++paid; });
  EXPECT_EQ(log.Count("广告类型为空!"), 1);
  EXPECT_TRUE(host->sent.empty());
  sender->ClickWatchAdBtn("Bonus", [&] { ++paid; });
  Answer("GetAndroidMsg", "RewardNeverAsked");
  // The key is registered by now, so only the unknown method name keeps this call from paying.
  Answer("SomeOtherMethod", "RewardBonus");
  EXPECT_EQ(log.Count("参数异常或未注册Action:RewardNeverAsked"), 1);
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(Counters().rewardsGranted, 0);
}

TEST_F(HostBridgeTest, CustomRewardReadsTheCountAfterTheLastM) {
  Build(std::make_unique<FakeHost>());
  struct Case {
    const char* text;
    int paid;            // 0: rewardAct not run
    const char* logged;  // a line the log must hold, or empty
  };
  // The count is what follows the last m, or the whole text if there is none: "gem50" leaves "50",
  // "mm7" leaves "7", and "gem" leaves nothing, which is logged as an absent count. "m5x" has a
  // trailing letter and 99999999999 is beyond the 2147483647 a 32-bit int can hold, so both are
  // refused. "m0" is a valid number but pays nothing.
  const Case cases[] = {
      {"gem50", 50, "自定义:50"},       {"m0", 0, ""},
      {"50", 50, "自定义:50"},          {"mm7", 7, "自定义:7"},
      {"gem", 0, "未添加数量"},         {"", 0, "未添加数量"},
      {"m5x", 0, "not a whole number"}, {"m99999999999", 0, "not a whole number"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    int paid = 0;
    // The action captures this round's local paid by reference, so it is replaced in each round
    // and cleared after the loop, before another reward arrives.
    receiver->rewardAct = [&](int n) { paid = n; };
    Answer("CustomReward", c.text);
    EXPECT_EQ(paid, c.paid) << c.text;
    if (*c.logged) {
      EXPECT_EQ(log.Count(c.logged), 1) << c.text;
    }
    // This is the only log check that covers "m0", which has no expected line of its own: a zero
    // count must not be logged as a reward.
    if (c.paid == 0) {
      EXPECT_EQ(log.Count("自定义"), 0) << c.text;
    }
  }
  // Without an action the count is only logged.
  receiver->rewardAct = nullptr;
  LogCapture log;
  receiver->CustomReward("m50");
  EXPECT_EQ(log.Count("自定义:50"), 1);
}

TEST_F(HostBridgeTest, ScreenMessagesAlternateOnePerArrival) {
  Build(std::make_unique<FakeHost>());
  platform::SceneObject& view = world.Engine().CreateObject("View");
  view.AddComponent<MoveCameraAds>();
  // (x, message expected on arriving there): the first screen at -7.5, the second at 7.5.
  const std::vector<std::pair<float, const char*>> path = {
      {-7.5f, ""}, {0, ""},     {7.5f, "Clickscene2"},  {7.9f, ""},
      {0, ""},     {7.5f, ""},  {-7.5f, "Clickscene1"}, {-7.2f, ""},
      {0, ""},     {-7.5f, ""}, {7.1f, "Clickscene2"},  {8, ""},
  };
  // A message goes out only when the camera reaches the other screen than the one it was last on.
  // Starting at -7.5 is silent, 7.5 sends Clickscene2, and going to 0 and back to 7.5 sends
  // nothing because the last screen is unchanged; -7.5 then sends Clickscene1. Positions near a
  // screen count as well: 7.1 is enough to arrive at the second.
  for (const auto& [x, message] : path) {
    host->sent.clear();
    view.GetTransform().SetPosition({x, 0, 0});
    world.Step();
    // An empty expected text stands for no message at all, not for a message that is empty.
    EXPECT_EQ(host->sent, *message ? std::vector<std::string>{message} : std::vector<std::string>{}) << x;
  }
}

TEST_F(HostBridgeTest, SceneGlueSendsTheLoadAndSwitchesObjectsOn) {
  Build(std::make_unique<FakeHost>());
  platform::SceneObject& a = world.Engine().CreateObject("A");
  a.SetActive(false);
  platform::SceneObject& glue = world.Engine().CreateObject("Glue");
  // Switched off while the components are added, so that sceneName and the object list are filled
  // in before either component wakes.
  glue.SetActive(false);
  glue.AddComponent<LoadScene>().sceneName = "Game";
  glue.AddComponent<ObjectsEnablerOnAwake>().objectsToEnableOnAwake = {&a};
  // Waking happens inside this call: A is on before any step has run, while the load message is
  // checked only after one.
  glue.SetActive(true);
  EXPECT_TRUE(a.ActiveSelf());
  world.Step();
  EXPECT_EQ(host->sent, std::vector<std::string>{"LoadGame"});
}

TEST_F(HostBridgeTest, ASecondReceiverGoesAndTheFirstKeepsAnswering) {
  Build(std::make_unique<FakeHost>());
  platform::SceneObject& copy = world.Engine().CreateObject("ReciveAndroidMsgUtil");
  copy.AddComponent<ReciveAndroidMsgUtil>();
  // The copy is already marked as destroyed when AddComponent returns; the step after this lets
  // the engine go on without it before an answer is sent.
  EXPECT_TRUE(copy.IsDestroyed());
  world.Step();
  int paid = 0;
  sender->ClickWatchAdBtn("X", [&] { ++paid; });
  Answer("GetAndroidMsg", "RewardX");
  EXPECT_EQ(paid, 1) << "one receiver answered, once";
  EXPECT_EQ(ReciveAndroidMsgUtil::Instance(), receiver);

  // A fresh engine (a restart, another world) keeps its only receiver.
  TestWorld other;
  auto& only = other.Engine().CreateObject("ReciveAndroidMsgUtil").AddComponent<ReciveAndroidMsgUtil>();
  other.Step();
  // The fixture's world is still alive here, so the first receiver of a new engine must replace
  // the remembered one and not be taken for a duplicate.
  EXPECT_EQ(ReciveAndroidMsgUtil::Instance(), &only);
}

TEST_F(HostBridgeTest, TheRelayRaisesItsEventsAndASecondRelayRemovesItself) {
  using Game::Advertisement::AndroidAdHelper;
  Build(std::make_unique<FakeHost>());
  auto& first = world.Engine().CreateObject("AndroidAdHelper").AddComponent<AndroidAdHelper>();
  platform::SceneObject& second = world.Engine().CreateObject("Second Relay");
  second.AddComponent<AndroidAdHelper>();
  // The whole object goes, not just the component, and the first relay stays the instance.
  EXPECT_TRUE(second.IsDestroyed());
  EXPECT_EQ(AndroidAdHelper::Instance(), &first);

  std::vector<std::string> closed, incentived;
  first.MediaClosed.Subscribe([&](const std::string& d) { closed.push_back(d); });
  first.BannerClicked.Subscribe([&](const std::string& d) { incentived.push_back("banner " + d); });
  Answer("onMediaClosed", "video 1");
  Answer("onInterstitialClosed", "nobody listens");  // no subscriber: nothing happens
  // MediaClosed is the name of the event member; the host has to use the callback name
  // onMediaClosed, so this adds nothing to closed.
  Answer("MediaClosed", "not a callback name");
  Answer("onBannerClicked", "b");
  EXPECT_EQ(closed, std::vector<std::string>{"video 1"});
  EXPECT_EQ(incentived, std::vector<std::string>{"banner b"});
  // EventOf looks an event up by its callback name, whether or not it has subscribers, and gives
  // null for a name it does not know.
  EXPECT_NE(first.EventOf("onIsMediaPrepared"), nullptr);
  EXPECT_EQ(first.EventOf("onNothing"), nullptr);
}

}  // namespace

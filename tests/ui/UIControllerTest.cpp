// The interface controller and the offline earnings: the time away measured from the stored close
// time, the payout capped and offered once the logo has gone, collected plain, after a rewarded
// video or for gems; the canvas fit, the tap that folds the options menu, and the toggles.
#include "audio/SoundSettings.h"
#include "core/GameData.h"
#include "core/PlayCounters.h"
#include "core/Preloader.h"
#include "host/ReciveAndroidMsgUtil.h"
#include "host/SendMsgAndroidUtil.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/data/SettingsStore.h"
#include "platform/host/BreakHost.h"
#include "platform/host/Host.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "progression/EarningsDialog.h"
#include "progression/OfflineTimeTracker.h"
#include "progression/ProgressionData.h"
#include "progression/UpgradeSettings.h"
#include "screens/TouchArea.h"
#include "support/TestWorld.h"
#include "ui/OptionsPopUpMenu.h"
#include "ui/UIController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Game::OfflineTimeTracker;
using testing_support::LogCapture;

// A fixed start time instead of the real clock, so the stored texts and the hours away come out
// the same on each run.
const std::chrono::system_clock::time_point Now = std::chrono::sys_days{std::chrono::year{2026} / 3 / 14} + 15h;

// Records what the game sends to the host.
class RecordingHost : public platform::HostBackend {
 public:
  bool Start(std::string&) override { return true; }
  void Invoke(std::string_view message) override { sent.emplace_back(message); }
  void Poll(std::vector<platform::HostCall>&) override {}
  // Owned by the backend, so it can be read only while the Host still holds that backend. The
  // fixture reaches it through the `host` pointer.
  std::vector<std::string> sent;
};

// An offline income of 100 an hour, paid for at most 8 hours, at least `minimum`.
std::string UpgradeSettingsJson(float minimum) {
  // OfflineIncome has just level 0, which sets the rate at 100 an hour. With the 8 hour limit the
  // largest payout is 800, the base of the amounts expected below. `minimum` is written as a
  // decimal such as 10.000000, which is still a valid JSON number.
  return R"({"tabSprite": "tab", "selectedTabSprite": "tabOn", "maxOfflineDirationHours": 8,
    "minOfflineEarnings": )" +
         std::to_string(minimum) + R"(, "allUpgrades": [
    {"upgradeType": "OfflineIncome", "upgrades": [{"level": 0, "priceOfLevelUp": 10, "value": 100}]},
    {"upgradeType": "PieceSpawnInterval", "upgrades": [{"level": 1, "priceOfLevelUp": 10, "value": 2}]},
    {"upgradeType": "Gravity", "upgrades": [{"level": 1, "priceOfLevelUp": 10, "value": 2}]},
    {"upgradeType": "SmeltersUnlock", "upgrades": [{"level": 0, "priceOfLevelUp": 1000, "value": 0},
                                                   {"level": 1, "priceOfLevelUp": 0, "value": 1}]}]})";
}

class UIControllerTest : public ::testing::Test {
 protected:
  // closeText: the stored close time, none for a first start.
  // breakHost: the desktop's rewarded break instead of the recording host.
  void Start(std::optional<std::string> closeText, float minimum = 10, float gems = 0, bool breakHost = false) {
    // May be called several times in one test. Emplacing destroys the previous engine with its
    // objects, so earlier pointers are dead from here until they are assigned again below.
    platform::EngineConfig config;
    config.startTime = Now;
    engine.emplace(std::move(config));
    // Stored before the tracker exists, so the tracker finds the text when it starts. Without a
    // value the key stays absent, which is the first start case.
    if (closeText) engine->Store().SetString(OfflineTimeTracker::ApplicationCloseTimeKey, *closeText);
    // Set on each Start, even to 0, so gems from an earlier pass of a loop cannot carry over.
    GameData::SetMoney(gems, MoneyType::Gem);
    folder.Write("settings/UpgradeSettings.json", UpgradeSettingsJson(minimum));
    ASSERT_THAT(progression_test::Load(*engine, folder), testing::IsEmpty());

    if (breakHost) {
      auto backend = std::make_unique<platform::BreakHost>();
      // The plain pointer is taken before the move, because the unique_ptr is empty afterwards.
      // The Host owns the backend from then on.
      breaks = backend.get();
      platform::Host::Of(*engine).SetBackend(std::move(backend));
    } else {
      auto backend = std::make_unique<RecordingHost>();
      host = backend.get();
      platform::Host::Of(*engine).SetBackend(std::move(backend));
    }
    engine->CreateObject("Bridge").AddComponent<SendMsgAndroidUtil>();
    receiver = &engine->CreateObject("ReciveAndroidMsgUtil").AddComponent<ReciveAndroidMsgUtil>();

    platform::SceneObject& canvas = engine->CreateObject("Interface");
    scaler = &canvas.AddComponent<platform::ui::CanvasScaler>();
    tracker = &canvas.AddComponent<OfflineTimeTracker>();
    touch = &engine->CreateObject("Touch Area", &canvas).AddComponent<Game::GameScreen::TouchArea>();
    platform::SceneObject& dialogObject = engine->CreateObject("Earnings Dialog", &canvas);
    auto text = [&](const char* name) {
      return &engine->CreateObject(name, &dialogObject).AddComponent<platform::ui::Text>();
    };
    auto button = [&](const char* name) {
      return &engine->CreateObject(name, &dialogObject).AddComponent<platform::ui::Button>();
    };
    caption = text("Caption");
    amount = text("Amount");
    gemPrice = text("Price");
    videoLabel = text("Label");
    auto* inner = &engine->CreateObject("Panel", &dialogObject).AddComponent<platform::ui::Image>();
    plain = button("Collect");
    video = button("Video");
    gem = button("Gem");
    dialog = &dialogObject.AddComponent<UI::EarningsDialog>();
    // Several of these parts share a type, so the compiler will not notice two of them swapped.
    // The order is caption, amount, gem price, video label, then the panel and the plain, video
    // and gem buttons.
    dialog->SetParts(caption, amount, gemPrice, videoLabel, inner, plain, video, gem);
    // The factor turns 800 into 1600 for a video, and 10 is the price in gems. The tripling for
    // gems that the tests expect is not among the values set here.
    dialog->SetRewardedMultiplier(2);
    dialog->SetGemAmount(10);

    platform::SceneObject& menuObject = engine->CreateObject("Options", &canvas);
    options = &menuObject.AddComponent<platform::ui::Toggle>();
    menu = &menuObject.AddComponent<UI::OptionsPopUpMenu>();
    sound = &engine->CreateObject("Sound Button", &canvas).AddComponent<platform::ui::Toggle>();
    vibration = &engine->CreateObject("Vibration Button", &canvas).AddComponent<platform::ui::Toggle>();

    platform::SceneObject& controllerObject = engine->CreateObject("Controller", &canvas);
    controllerObject.SetActive(false);  // wired before it wakes, as the scene loader does
    controller = &controllerObject.AddComponent<UI::UIController>();
    controller->SetReferences(touch, tracker, dialog, scaler);
    const auto& settings = platform::SettingsStore::Of(*engine).Get<Settings::UI::Tabs::UpgradeSettings>();
    controller->SetSettings(&settings, nullptr);
    // All three are Toggle pointers, so a wrong order would compile: options first, then
    // vibration, then sound.
    controller->SetToggles(options, vibration, sound);
    controller->SetOptionsPopUpMenu(menu);
    // Activation comes after all references are set, and the frame after it lets the controller
    // and the other components start before a test acts on them.
    controllerObject.SetActive(true);
    Step();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->Frame(1.0f / 60);
  }
  // Raises the event that the earnings offer waits for, then runs a frame so that its effect can
  // be seen.
  void HideLogo() {
    Game::Preloader::LogoHided().Raise();
    Step();
  }
  // The fraction of a second is cut off because the stored text holds whole seconds only. A
  // negative argument gives a time ahead of the clock: -5 means five hours in the future.
  static std::string HoursAgo(double hours) {
    return OfflineTimeTracker::FormatCloseTime(
        Now - std::chrono::duration_cast<std::chrono::seconds>(std::chrono::duration<double>(hours * 3600)));
  }
  double Money() const { return GameData::GetMoneyPrecise(MoneyType::Money); }
  double Paid() { return Game::PlayCounters::Of(*engine).offlineEarnings; }

  // Members are destroyed in reverse order, so the engine goes before the log capture and the
  // assets folder declared above it.
  LogCapture log;
  progression_test::AssetsFolder folder;
  std::optional<platform::Engine> engine;
  // Only one of `host` and `breaks` is set by a Start, depending on `breakHost`. A test must use
  // the one that matches its choice.
  RecordingHost* host = nullptr;
  platform::BreakHost* breaks = nullptr;
  ReciveAndroidMsgUtil* receiver = nullptr;
  platform::ui::CanvasScaler* scaler = nullptr;
  OfflineTimeTracker* tracker = nullptr;
  Game::GameScreen::TouchArea* touch = nullptr;
  platform::ui::Text *caption = nullptr, *amount = nullptr, *gemPrice = nullptr, *videoLabel = nullptr;
  platform::ui::Button *plain = nullptr, *video = nullptr, *gem = nullptr;
  UI::EarningsDialog* dialog = nullptr;
  platform::ui::Toggle *options = nullptr, *sound = nullptr, *vibration = nullptr;
  UI::OptionsPopUpMenu* menu = nullptr;
  UI::UIController* controller = nullptr;
};

TEST_F(UIControllerTest, ThirtyHoursAwayPayTheCappedEightHoursPlainOnceTheLogoHasGone) {
  Start(HoursAgo(30));
  // The tracker reports the full 30 hours; the cap applies only to the payout, where 8 hours at
  // 100 make 800.
  EXPECT_FLOAT_EQ(tracker->ApplicationOfflineTimeHours(), 30);
  EXPECT_FALSE(dialog->IsShowed()) << "nothing before the logo has gone";
  HideLogo();
  ASSERT_TRUE(dialog->IsShowed());
  EXPECT_EQ(log.Count("Application Offline Time Hours = 30"), 1) << "the hours away, before the cap";
  EXPECT_EQ(log.Count("Upgrade = 100"), 1);
  EXPECT_EQ(log.Count("offline Earnings = 800"), 1);
  EXPECT_EQ(amount->GetText(), "+800");
  EXPECT_EQ(videoLabel->GetText(), "收集 x2");
  EXPECT_EQ(gemPrice->GetText(), "10");
  EXPECT_THAT(host->sent, testing::Contains("OpenEarningsDialogPanel"));
  // Read just before collecting, so the comparison below covers the payout alone.
  const float xp = GameData::CurrentLevelXp();
  plain->OnClick().Raise();
  EXPECT_FALSE(dialog->IsShowed());
  EXPECT_DOUBLE_EQ(Money(), 800);
  EXPECT_DOUBLE_EQ(Paid(), 800);
  EXPECT_EQ(GameData::CurrentLevelXp(), xp) << "offline earnings are no experience";
  HideLogo();
  EXPECT_FALSE(dialog->IsShowed()) << "paid once a run";
}

TEST_F(UIControllerTest, AWatchedVideoPaysTheMultipleAndOnlyThen) {
  Start(HoursAgo(30));
  HideLogo();
  video->OnClick().Raise();
  // The same text serves as request and answer: the game sends it when the button is pressed, and
  // the host returns it once the reward is due. The test plays the host by handing it to the
  // receiver.
  ASSERT_THAT(host->sent, testing::Contains("RewardEarnings Dialog"));
  EXPECT_TRUE(dialog->IsShowed()) << "open until the host says the video was watched";
  EXPECT_DOUBLE_EQ(Money(), 0);
  receiver->GetAndroidMsg("RewardEarnings Dialog");
  EXPECT_FALSE(dialog->IsShowed());
  // 800 doubled by the rewarded multiplier. The whole 1600 counts as offline earnings, not just
  // the base amount.
  EXPECT_DOUBLE_EQ(Money(), 1600);
  EXPECT_DOUBLE_EQ(Paid(), 1600);
  receiver->GetAndroidMsg("RewardEarnings Dialog");
  EXPECT_DOUBLE_EQ(Money(), 1600) << "a repeated answer for a collected dialog pays nothing";
}

TEST_F(UIControllerTest, OnTheDesktopAFinishedBreakPaysTheMultipleAndACancelledOneNothing) {
  Start(HoursAgo(30), 10, 0, true);
  HideLogo();
  video->OnClick().Raise();
  breaks->Cancel();
  // The frame gives the backend's outcome a chance to reach the dialog.
  Step();
  EXPECT_TRUE(dialog->IsShowed()) << "a cancelled break leaves the dialog open";
  EXPECT_DOUBLE_EQ(Money(), 0);
  // The cancelled attempt must leave the button usable, as this second press has to start a new
  // break.
  video->OnClick().Raise();
  breaks->Finish();
  Step();
  EXPECT_FALSE(dialog->IsShowed());
  EXPECT_DOUBLE_EQ(Money(), 1600);
  EXPECT_DOUBLE_EQ(Paid(), 1600);
}

TEST_F(UIControllerTest, GemsTripleTheAmountOnlyWhenThePriceCanBePaid) {
  struct Case {
    float gems;
    bool interactable;
    double money;
    float gemsAfter;
  };
  // With 10 gems the price is met exactly: 800 x 3 = 2400 is paid and no gems remain. With 9
  // nothing changes hands. The second case expects 0 money after the first paid 2400, so each
  // Start must begin with an empty balance.
  for (const Case& c : {Case{10, true, 2400, 0}, Case{9, false, 0, 9}}) {
    Start(HoursAgo(30), 10, c.gems);
    HideLogo();
    ASSERT_TRUE(dialog->IsShowed());
    EXPECT_EQ(gem->Interactable(), c.interactable) << c.gems << " gems";
    // The click is raised on the event directly, even when the button is not interactable, so a
    // greyed button alone is not enough to pass the second case.
    gem->OnClick().Raise();
    EXPECT_DOUBLE_EQ(Money(), c.money) << c.gems << " gems";
    EXPECT_FLOAT_EQ(GameData::GetMoney(MoneyType::Gem), c.gemsAfter) << c.gems << " gems";
    EXPECT_EQ(dialog->IsShowed(), !c.interactable);
  }
}

TEST_F(UIControllerTest, GemsArrivingWhileTheDialogShowsTurnItsGemCollectOn) {
  Start(HoursAgo(30), 10, 4);
  HideLogo();
  ASSERT_TRUE(dialog->IsShowed());
  EXPECT_FALSE(gem->Interactable());
  // 4 + 6 reaches the price of 10 exactly. No frame runs before the next check, so the dialog must
  // respond to the balance change itself.
  GameData::IncreaseMoney(6, MoneyType::Gem);
  EXPECT_TRUE(gem->Interactable());
  gem->OnClick().Raise();
  EXPECT_DOUBLE_EQ(Money(), 2400);
  EXPECT_FLOAT_EQ(GameData::GetMoney(MoneyType::Gem), 0);
  GameData::IncreaseMoney(20, MoneyType::Gem);
  EXPECT_FALSE(dialog->IsShowed()) << "a hidden dialog no longer follows the balance";
}

TEST_F(UIControllerTest, NoDialogWhenTheTimeAwayIsNothingOrUnknown) {
  struct Case {
    const char* what;
    std::optional<std::string> closeText;
    const char* logged;
  };
  for (const Case& c : {Case{"first start", std::nullopt, "ApplicationCloseTime hasn't key"},
                        Case{"close time in the future", HoursAgo(-5), "close time (sec) = "},
                        Case{"unreadable close time", std::string("yesterday-ish"), "ApplicationCloseTime: "}}) {
    // Emptied for each case, so that the count below covers this Start alone.
    log.lines.clear();
    Start(c.closeText);
    EXPECT_EQ(tracker->ApplicationOfflineTimeHours(), 0) << c.what;
    EXPECT_EQ(log.Count(c.logged), 1) << c.what;
    HideLogo();
    EXPECT_FALSE(dialog->IsShowed()) << c.what;
    EXPECT_DOUBLE_EQ(Money(), 0) << c.what;
  }
  int warnings = 0;
  for (const auto& line : log.lines) warnings += line.level == platform::Log::Level::Warning;
  EXPECT_EQ(warnings, 1) << "only the unreadable text is bad data";
}

TEST_F(UIControllerTest, ExactlyTheMinimumShowsTheDialogAndOneLessDoesNot) {
  // One hour at 100 earns exactly 100. A minimum of 100 still shows the dialog and 101 does not,
  // so the comparison must include equality.
  for (const auto& [minimum, shown] : {std::pair{100.0f, true}, std::pair{101.0f, false}}) {
    Start(HoursAgo(1), minimum);
    HideLogo();
    EXPECT_EQ(dialog->IsShowed(), shown) << "minimum " << minimum;
  }
}

TEST_F(UIControllerTest, GoingToTheBackgroundStoresTheCloseTimeAtOnce) {
  Start(std::nullopt);
  // 120 frames of 1/60 s are two seconds. The frame inside Start brings the total to about 2.017
  // s, which still gives :02 in whole seconds.
  Step(120);
  engine->SetPaused(true);
  const std::string stored = engine->Store().GetString(OfflineTimeTracker::ApplicationCloseTimeKey);
  EXPECT_EQ(stored, "03/14/2026 15:00:02");
  EXPECT_FALSE(engine->Store().HasPendingWrites()) << "saved, not left for the frame's end";
  EXPECT_EQ(log.Count("App Close"), 1);
  EXPECT_EQ(OfflineTimeTracker::ParseCloseTime(stored), Now + 2s);
  // Each text breaks one rule: empty, month 13, a day February lacks, hour 24, missing seconds,
  // trailing text, another layout. The parser must therefore check the calendar and use up the
  // whole text, not just read six numbers.
  for (const char* bad : {"", "13/01/2026 10:00:00", "02/30/2026 10:00:00", "03/14/2026 24:00:00", "03/14/2026 10:00",
                          "03/14/2026 10:00:00 PM", "2026-03-14T10:00:00Z"})
    EXPECT_EQ(OfflineTimeTracker::ParseCloseTime(bad), std::nullopt) << bad;
}

TEST_F(UIControllerTest, ASecondShowWhileShowingIsIgnored) {
  // Without a stored close time there is no offline offer, so the dialog is free for the direct
  // calls below.
  Start(std::nullopt);
  dialog->Show("等级奖励", 50);
  dialog->Show("离线收益", 9000);
  EXPECT_EQ(caption->GetText(), "等级奖励");
  // Collects the plain way, without a multiple. Had the second Show got through, 9000 would be
  // paid instead of 50.
  dialog->SimulateClick(false);
  EXPECT_DOUBLE_EQ(Money(), 50);
  EXPECT_DOUBLE_EQ(Paid(), 0) << "a level reward is no offline earning";
}

TEST_F(UIControllerTest, ATapOnThePlayAreaFoldsTheOptionsMenu) {
  Start(std::nullopt);
  options->SetIsOn(true);
  touch->MouseButtonClick.Raise(platform::Vector3{});
  EXPECT_FALSE(options->IsOn());
  // The second tap finds the menu folded already. It must stay so, which rules out a handler that
  // simply flips the toggle.
  touch->MouseButtonClick.Raise(platform::Vector3{});
  EXPECT_FALSE(options->IsOn());
}

TEST_F(UIControllerTest, TheTogglesStartFromTheStoredSwitchesAndStoreTheirChanges) {
  Start(std::nullopt);
  EXPECT_TRUE(sound->IsOn()) << "on when never stored";
  EXPECT_TRUE(vibration->IsOn());
  sound->SetIsOn(false);
  vibration->SetIsOn(false);
  // Read straight after the changes with no frame between, so the switches must be stored as the
  // toggles change.
  EXPECT_FALSE(Game::Audio::SoundSettings::IsSoundOn());
  EXPECT_FALSE(Game::Audio::SoundSettings::IsVibrationOn());
}

TEST(UIController, TheCanvasMatchesTheWidthUpToNineBySixteenAndTheHeightBeyond) {
  // 0.5625 is exactly 9/16 and still gives 0, so the limit belongs to the width side. The wider
  // 0.6 and 16/9 give 1, and the narrower 0.46 gives 0. The factor jumps between the two values
  // and is never blended in these cases.
  for (const auto& [aspect, factor] :
       {std::pair{0.5625f, 0.0f}, std::pair{0.6f, 1.0f}, std::pair{0.46f, 0.0f}, std::pair{16.0f / 9.0f, 1.0f}})
    EXPECT_EQ(UI::UIController::MatchFactorFor(aspect), factor) << aspect;
}

}  // namespace

// The boosters tab: bought and rewarded boosters, their start and end announcements, the shared
// running state of one type, the rewarded round trip, and a running booster across a restart.
#include "core/GameData.h"
#include "core/PlayCounters.h"
#include "host/ReciveAndroidMsgUtil.h"
#include "host/SendMsgAndroidUtil.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/SceneObject.h"
#include "platform/host/Host.h"
#include "progression/BoostersSettings.h"
#include "progression/ProgressionData.h"
#include "runtime/Timer.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Game::BoosterType;
using Settings::UI::Tabs::BoostersSettings;
using testing_support::LogCapture;
using UI::ListItems::Booster::BoosterListItem;
using namespace std::chrono_literals;

// Plays the boosters tab through whole runs of an engine whose store is a file on disk. Start
// builds a run from JSON, records the announcements and gives the items row timers; the tests then
// click, answer in the host's place and advance frames. The file outlasts the engine, so a second
// Start with a later time acts as a restart, and this fixed moment makes the time between runs
// exact. Whatever a restart should find has to be saved before it. The last test feeds faulty data
// to the loader without the fixture.
const std::chrono::system_clock::time_point T0 = std::chrono::sys_days{std::chrono::year{2026} / 6 / 1} + 9h;

// Rewarded: speed x2 60 s, income x2 60 s. Bought: income x2 120 s for 100 money, speed x1.5
// 120 s for 50 money, income x3 300 s for 20 gems.
constexpr const char* TabJson = R"({"tabSprite": "t", "selectedTabSprite": "t", "tabID": 3,
  "rewardedVideoPerDayAmount": 5,
  "boostersRewarded": [
    {"id": "RS", "boosterType": "GameSpeed", "multiplier": 2, "duration": 60},
    {"id": "RI", "boosterType": "MultiplierIncome", "multiplier": 2, "duration": 60}],
  "boostersMoney": [
    {"id": "MI", "boosterType": "MultiplierIncome", "multiplier": 2, "duration": 120, "cost": 100,
     "moneyType": "Money", "upgradeName": "Income", "valueType": "x"},
    {"id": "MS", "boosterType": "GameSpeed", "multiplier": 1.5, "duration": 120, "cost": 50,
     "moneyType": "Money", "upgradeName": "Speed", "valueType": "x"},
    {"id": "GI", "boosterType": "MultiplierIncome", "multiplier": 3, "duration": 300, "cost": 20,
     "moneyType": "Gem", "upgradeName": "Gems", "valueType": "x"}]})";

platform::Registry Registry() {
  platform::Registry registry;
  registry.AddSettings<BoostersSettings>();
  registry.AddRecord<BoostersSettings::Rewarded>();
  registry.AddRecord<BoostersSettings::Money>();
  return registry;
}

// What a receiver makes of the game-wide announcements: the factor of each type.
struct Receiver {
  // Both types begin at 1, no boost, so a test can read a factor that was never announced.
  std::map<BoosterType, float> factor{{BoosterType::GameSpeed, 1.0f}, {BoosterType::MultiplierIncome, 1.0f}};
  std::vector<std::pair<BoosterType, bool>> events;
  std::vector<float> times;
};

// Records what the game sends to the host.
class RecordingHost : public platform::HostBackend {
 public:
  bool Start(std::string&) override { return true; }
  // The view may not outlast the call, so its text is copied into a string.
  void Invoke(std::string_view message) override { sent.emplace_back(message); }
  // Delivers nothing, so an answer from the host arrives just when a test hands it to the receiver
  // itself.
  void Poll(std::vector<platform::HostCall>&) override {}
  std::vector<std::string> sent;
};

class BoostersTest : public ::testing::Test {
 protected:
  // Process id and test name keep tests that run side by side on separate files. Remove then
  // clears what an earlier run with the same name may have left.
  BoostersTest()
      : file(std::filesystem::temp_directory_path() /
             ("oreworks-boosters-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".sqlite3")) {
    Remove();
  }
  ~BoostersTest() override {
    // The rows point at timers the engine owns, so they go first. The engine holds the open store,
    // so it goes before the files are deleted.
    rows.clear();
    engine.reset();
    Remove();
  }
  void Remove() {
    // SQLite may keep a write-ahead log and a shared-memory file beside the database, and a stale
    // one must not meet a new database. Removing a file that does not exist is no error.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
  }

  // A run of the game on the test's store, started `at`; with rows, every item has a row timer.
  void Start(std::chrono::system_clock::time_point at = T0, bool withRows = true, const char* json = TabJson) {
    rows.clear();
    // The previous run has to let go of the store before the same file is opened again below.
    engine.reset();
    platform::EngineConfig config;
    config.store = platform::KeyValueStore::OpenFile(file);
    config.startTime = at;
    engine.emplace(std::move(config));
    auto backend = std::make_unique<RecordingHost>();
    host = backend.get();
    platform::Host::Of(*engine).SetBackend(std::move(backend));
    engine->CreateObject("Bridge").AddComponent<SendMsgAndroidUtil>();
    receiver = &engine->CreateObject("ReciveAndroidMsgUtil").AddComponent<ReciveAndroidMsgUtil>();
    folder.Write("settings/BoostersSettings.json", json);
    ASSERT_THAT(testing_support::LoadLines(*engine, Registry(), folder.Path()), testing::IsEmpty());
    tab = &platform::SettingsStore::Of(*engine).Get<BoostersSettings>();
    // Cleared before subscribing, so a test that starts twice sees just the second run's
    // announcements from here on.
    heard = Receiver{};
    tab->ChangeBoosterTypeMutiplier().Subscribe([this](BoosterType type, float multiplier, float time, bool on) {
      // An end puts the factor back to 1 whatever multiplier it carries. If another booster of the
      // type still runs, a further start announcement has to raise it again.
      heard.factor[type] = on ? multiplier : 1.0f;
      heard.events.emplace_back(type, on);
      heard.times.push_back(time);
    });
    if (withRows) BindRows();
  }
  // The rows of the bottom list, reduced to the countdown they run for their item.
  void BindRows() {
    for (UI::ListItems::ListItem* item : tab->GetTabItems()) {
      auto* timer = &engine->CreateObject("Row " + item->UpgradeName()).AddComponent<Utilities::Timer>();
      rows[item] = timer;
      // The item calls this to get a countdown. The timer starts with the first value and is then
      // set to the second, so a resumed booster can show the 80 s it has left. The order matters,
      // and the returned timer is the one the item works with afterwards.
      item->SubscribeStartTimer([timer](float initial, float time) {
        timer->StartTimer(initial);
        timer->SetCurrentTime(time);
        return timer;
      });
    }
  }
  void RunFor(double seconds) {
    // The small slack absorbs rounding in the summed frame times, which could otherwise cost one
    // frame more. Time moves in steps of 1/60 s, so a run can end slightly late; the tests leave
    // margins for that.
    const double end = engine->Time().Time() + seconds - 1e-9;
    while (engine->Time().Time() < end) engine->Frame(1.0f / 60);
  }
  BoosterListItem& Item(const std::string& id) {
    for (BoosterListItem* item : tab->AllBoosters())
      if (item->Id() == id) return *item;
    // A mistyped id ends the test with the id in the exception instead of touching an item that
    // does not exist.
    throw std::out_of_range(id);
  }
  // Throws when the item has no row, as after a Start without rows until BindRows is called.
  Utilities::Timer& Row(const std::string& id) { return *rows.at(&Item(id)); }
  // Both halves of a tap on a row, for bought and rewarded items alike. A bought booster the
  // player can pay for runs afterwards, while a rewarded one still waits for the host's answer.
  void Click(const std::string& id) {
    Item(id).OnButtonClick();
    Item(id).SendWatchReward(Item(id).UpgradeName());
  }
  std::int64_t Started() { return Game::PlayCounters::Of(*engine).boostersStarted; }

  std::filesystem::path file;
  progression_test::AssetsFolder folder;
  std::optional<platform::Engine> engine;
  BoostersSettings* tab = nullptr;
  RecordingHost* host = nullptr;
  ReciveAndroidMsgUtil* receiver = nullptr;
  Receiver heard;
  std::map<UI::ListItems::ListItem*, Utilities::Timer*> rows;
};

TEST_F(BoostersTest, TheTabListsRewardedThenBoughtBoostersAndTheirTexts) {
  Start();
  std::vector<std::string> ids;
  for (const BoosterListItem* item : tab->AllBoosters()) ids.push_back(item->Id());
  EXPECT_THAT(ids, testing::ElementsAre("RS", "RI", "MI", "MS", "GI"));
  EXPECT_EQ(tab->GetTabItems().size(), 5u);
  // The multiplier is written without needless decimals, 2 but 1.5, followed by the value type and
  // the duration in seconds.
  EXPECT_EQ(Item("MI").ValueText(), "2x 120 秒");
  EXPECT_EQ(Item("MS").ValueText(), "1.5x 120 秒");
  EXPECT_EQ(Item("MI").PriceText(), "100");
  EXPECT_EQ(Item("RS").PriceText(), "");
  EXPECT_EQ(Item("RS").LevelText(), "");
  EXPECT_FALSE(Item("RS").ShowButtonOptions());
  EXPECT_TRUE(Item("MI").ShowButtonOptions());
}

TEST_F(BoostersTest, BuyingWithExactlyTheCostLeavesNothingAndStartsTheBoosterForItsDuration) {
  struct Case {
    const char* id;
    MoneyType currency;
    float cost;
    BoosterType type;
    float factor;
  };
  for (const Case& c : {Case{"MI", MoneyType::Money, 100, BoosterType::MultiplierIncome, 2},
                        Case{"MS", MoneyType::Money, 50, BoosterType::GameSpeed, 1.5f},
                        Case{"GI", MoneyType::Gem, 20, BoosterType::MultiplierIncome, 3}}) {
    Start();
    // Half a unit short must refuse the purchase, and the exact cost further down must allow it
    // and leave 0. The pair pins the comparison to "at least the cost".
    GameData::SetMoney(c.cost - 0.5f, c.currency);
    EXPECT_FALSE(Item(c.id).IsPurchasable()) << c.id;
    Click(c.id);
    EXPECT_EQ(heard.events.size(), 0u) << c.id << ": not enough, nothing starts";
    GameData::SetMoney(c.cost, c.currency);
    EXPECT_TRUE(Item(c.id).IsPurchasable()) << c.id;
    Click(c.id);
    EXPECT_FLOAT_EQ(GameData::GetMoney(c.currency), 0) << c.id;
    EXPECT_FLOAT_EQ(heard.factor[c.type], c.factor) << c.id;
    EXPECT_TRUE(Row(c.id).IsActivated()) << c.id;
    EXPECT_EQ(Started(), 1) << c.id;
    // One second before the end the factor must still hold; the 1.1 s after that pass the end by a
    // tenth of a second.
    RunFor(Item(c.id).Duration() - 1);
    EXPECT_FLOAT_EQ(heard.factor[c.type], c.factor) << c.id << ": still running a second before the end";
    RunFor(1.1);
    EXPECT_FLOAT_EQ(heard.factor[c.type], 1) << c.id << ": back to 1 at the end";
    EXPECT_FALSE(Item(c.id).IsActive()) << c.id;
    EXPECT_EQ(heard.events.size(), 2u) << c.id << ": one start, one end";
  }
}

TEST_F(BoostersTest, WhileAnIncomeBoosterRunsEveryIncomeItemShowsItAndNoneOfThemCanBeBought) {
  Start();
  // Enough of both currencies for each purchase below, so a refusal can come just from the running
  // type and not from the price.
  GameData::SetMoney(1000, MoneyType::Money);
  GameData::SetMoney(100, MoneyType::Gem);
  int refreshes = 0;
  // Listens on the gem item while another item is clicked, which shows that the news reaches the
  // other items of the type.
  Item("GI").Refresh().Subscribe([&] { ++refreshes; });
  Click("MI");
  // Activity belongs to the type, not to the item: one started income booster marks all three
  // income items, and the speed items stay free.
  for (const char* id : {"RI", "MI", "GI"}) EXPECT_TRUE(Item(id).IsActive()) << id;
  for (const char* id : {"RS", "MS"}) EXPECT_FALSE(Item(id).IsActive()) << id;
  EXPECT_GT(refreshes, 0) << "the gem row learns of it";
  EXPECT_FALSE(Item("MI").IsPurchasable());
  EXPECT_FALSE(Item("GI").IsPurchasable()) << "another booster of the type runs";
  EXPECT_TRUE(Item("MS").IsPurchasable()) << "the other type is free";
  EXPECT_TRUE(Item("RI").IsPurchasable()) << "a rewarded booster stays purchasable";
  Click("GI");
  EXPECT_FLOAT_EQ(GameData::GetMoney(MoneyType::Gem), 100) << "nothing paid while the type runs";
  Click("MS");
  EXPECT_FLOAT_EQ(heard.factor[BoosterType::GameSpeed], 1.5f);
  EXPECT_FLOAT_EQ(heard.factor[BoosterType::MultiplierIncome], 2);
}

TEST_F(BoostersTest, ARewardedBoosterStartsOnlyAfterAClickAndAGrantedVideo) {
  Start();
  // An answer that never followed a click, and a closed video without reward: only refreshes.
  auto& rewarded = dynamic_cast<BoostersSettings::Rewarded&>(Item("RI"));
  rewarded.OnRewardedClosed(true);
  rewarded.OnButtonClick();
  rewarded.OnRewardedClosed(false);
  EXPECT_TRUE(heard.events.empty());
  EXPECT_FALSE(Row("RI").IsActivated());
  EXPECT_EQ(Started(), 0);

  Click("RI");
  ASSERT_THAT(host->sent, testing::Contains("Reward" + Item("RI").UpgradeName() + "Btn"));
  EXPECT_TRUE(heard.events.empty()) << "nothing until the host answers";
  const int before = BoostersSettings::CurrentRewardedVideoAmount();
  // The answer repeats the text that was sent to the host, and the item's name inside it ties it
  // to its booster.
  receiver->GetAndroidMsg("Reward" + Item("RI").UpgradeName() + "Btn");
  EXPECT_FLOAT_EQ(heard.factor[BoosterType::MultiplierIncome], 2);
  EXPECT_EQ(BoostersSettings::CurrentRewardedVideoAmount(), before - 1) << "counted, never limited";
  // The first answer used up the click, so the same text now finds nothing waiting.
  receiver->GetAndroidMsg("Reward" + Item("RI").UpgradeName() + "Btn");
  EXPECT_EQ(heard.events.size(), 1u) << "a repeated answer without a click starts nothing";
}

TEST_F(BoostersTest, ASecondRewardWhileRunningRestartsTheFullCountdownWithOneEnd) {
  Start();
  const std::string key = "Reward" + Item("RS").UpgradeName() + "Btn";
  Click("RS");
  receiver->GetAndroidMsg(key);
  RunFor(40);
  Click("RS");
  receiver->GetAndroidMsg(key);
  // 40 s into the countdown a second reward sets it to 60 again, not to the 20 left and not to 80.
  EXPECT_NEAR(Row("RS").CurrentTime(), 60, 0.05);
  EXPECT_EQ(Started(), 2) << "a restart counts as a start";
  // 59 s after the restart is 99 s after the first start, well past the first countdown's end at
  // 60. A leftover end would have put the factor back to 1 by now.
  RunFor(59);
  EXPECT_FLOAT_EQ(heard.factor[BoosterType::GameSpeed], 2) << "the first countdown's end is gone";
  RunFor(1.1);
  EXPECT_FLOAT_EQ(heard.factor[BoosterType::GameSpeed], 1);
  const auto ends = std::count(heard.events.begin(), heard.events.end(), std::pair{BoosterType::GameSpeed, false});
  EXPECT_EQ(ends, 1);
}

TEST_F(BoostersTest, WhenOneOfTwoBoostersOfATypeEndsTheOtherKeepsItsFactor) {
  Start();
  GameData::SetMoney(100, MoneyType::Money);
  Click("MI");  // x2 for 120 s
  RunFor(30);
  Click("RI");  // x2 for 60 s, over the bought one
  receiver->GetAndroidMsg("Reward" + Item("RI").UpgradeName() + "Btn");
  // The bought booster runs from 0 to 120 s and the rewarded one from 30 to 90 s, so this stops at
  // 91 s, after the shorter one has ended. Both are x2, so the announced time of 30 s is what
  // tells which one is meant.
  RunFor(61);
  EXPECT_FLOAT_EQ(heard.factor[BoosterType::MultiplierIncome], 2) << "the bought booster still runs";
  EXPECT_TRUE(Item("MI").IsActive());
  EXPECT_NEAR(heard.times.back(), 120 - 90, 0.1) << "announced again with the time it has left";
  // Reaches 121 s, just past the end of the bought booster.
  RunFor(30);
  EXPECT_FLOAT_EQ(heard.factor[BoosterType::MultiplierIncome], 1);
  EXPECT_FALSE(Item("RI").IsActive());
}

TEST_F(BoostersTest, ARunningBoosterContinuesAfterARestartWithTheTimeItHasLeft) {
  Start();
  GameData::SetMoney(100, MoneyType::Money);
  Click("MI");
  RunFor(10);
  ASSERT_TRUE(engine->Store().HasKey(Item("MI").EndDateKey()));
  // The next run reads the file, so the end date has to be written out before this engine goes.
  engine->Store().Save();

  // Bought at T0 for 120 s, the booster ends at T0 + 120 s. Coming back at T0 + 40 s leaves 80 s:
  // the time away counts as well as the 10 s played.
  Start(T0 + 40s);  // 30 s away
  EXPECT_TRUE(heard.events.empty()) << "announced once the game's receivers listen";
  // A few frames are enough for the resumed booster to be announced; loading alone announces
  // nothing.
  RunFor(0.05);
  EXPECT_FLOAT_EQ(heard.factor[BoosterType::MultiplierIncome], 2);
  ASSERT_FALSE(heard.times.empty());
  EXPECT_NEAR(heard.times.back(), 80, 0.05) << "the time it has left";
  EXPECT_NEAR(Row("MI").CurrentTime(), 80, 0.1) << "the row counts on part-way";
  EXPECT_FALSE(Item("GI").IsPurchasable()) << "the type runs";
  EXPECT_EQ(Started(), 0) << "a resumed booster is no new start";
  RunFor(80.1);
  EXPECT_FLOAT_EQ(heard.factor[BoosterType::MultiplierIncome], 1);
  EXPECT_FALSE(engine->Store().HasKey(Item("MI").EndDateKey()));
}

TEST_F(BoostersTest, AResumedBoosterWaitsForItsRowAndEndsOnTimeWithoutOne) {
  Start();
  GameData::SetMoney(100, MoneyType::Money);
  Click("MS");
  engine->Store().Save();
  Start(T0 + 100s, false);  // 20 s left, no rows yet
  RunFor(0.05);
  // The factor applies although no row exists yet to show the countdown.
  EXPECT_FLOAT_EQ(heard.factor[BoosterType::GameSpeed], 1.5f);
  RunFor(5);
  // About 5 of the 20 s left have passed, so the new row must join at 15 and not at 20 or at the
  // full 120.
  BindRows();
  RunFor(0.05);
  EXPECT_TRUE(Row("MS").IsActivated()) << "a row bound later takes the countdown";
  EXPECT_NEAR(Row("MS").CurrentTime(), 15, 0.1);
  RunFor(15.1);
  EXPECT_FLOAT_EQ(heard.factor[BoosterType::GameSpeed], 1);
}

TEST_F(BoostersTest, OneThatRanOutMeanwhileDoesNotComeBackAndDamageIsWarnedAbout) {
  Start();
  GameData::SetMoney(100, MoneyType::Money);
  Click("MI");
  engine->Store().Save();
  // One second past the end at T0 + 120 s: nothing is announced, and the stored end date is
  // removed.
  Start(T0 + 121s);
  RunFor(0.1);
  EXPECT_TRUE(heard.events.empty());
  EXPECT_FALSE(engine->Store().HasKey(Item("MI").EndDateKey()));

  // Among these are a word, a negative number, digits with letters behind them and a number too
  // large for 64 bits. Each must give one warning and leave the booster off, without stopping the
  // load.
  for (const char* broken : {"soon", "", "-5", "12abc", "99999999999999999999999"}) {
    engine->Store().SetString(Item("MS").EndDateKey(), broken);
    engine->Store().Save();
    // Set up before Start, so that warnings given while loading are caught too.
    LogCapture log;
    Start(T0 + 200s);
    RunFor(0.1);
    EXPECT_EQ(log.Count("BoosterEndDateMS"), 1) << '"' << broken << "\": the warning names the key";
    EXPECT_TRUE(heard.events.empty()) << broken;
    EXPECT_FALSE(Item("MS").IsActive()) << broken;
  }
}

TEST_F(BoostersTest, TheDailyVideoCountResetsOnAFirstLaunchAndAfterADay) {
  Start();
  EXPECT_EQ(BoostersSettings::CurrentRewardedVideoAmount(), 5) << "first launch";
  // Marks the first launch as over; otherwise the next runs would reset the count for that reason
  // and the day would not be tested.
  engine->Store().SetInt("IsFirstApplicationLaunch", 0);
  tab->DecreaseRewardedVideoAmount();
  engine->Store().Save();
  Start(T0 + 23h);
  EXPECT_EQ(BoostersSettings::CurrentRewardedVideoAmount(), 4) << "less than a day";
  engine->Store().Save();
  // The day counts from the run at T0, not from the latest one: the run at 23 h did not move it,
  // or just one hour would have passed here.
  Start(T0 + 24h);
  EXPECT_EQ(BoostersSettings::CurrentRewardedVideoAmount(), 5) << "a whole day";
}

TEST(BoostersData, BadDesignerDataIsRefusedWithALineEach) {
  struct Case {
    const char* item;
    const char* complaint;
  };
  const Case cases[] = {
      {R"("multiplier": 0, "duration": 60)", "multiplier"},
      {R"("multiplier": -2, "duration": 60)", "multiplier"},
      {R"("multiplier": 2, "duration": 0)", "duration"},
      {R"("multiplier": 2, "duration": -1)", "duration"},
      {R"("multiplier": 2, "duration": 60, "cost": -1)", "cost"},
      {R"("multiplier": 2, "duration": 60, "moneyType": "Coins")", "moneyType"},
      {R"("multiplier": 2, "duration": 60, "boosterType": "Jump")", "boosterType"},
  };
  for (const Case& c : cases) {
    // The defaults come first and the case's values last, so a case overrides just the fields it
    // names. The complaint is looked up by the name of the faulty field.
    std::string item =
        std::string(R"({"id": "A", "boosterType": "GameSpeed", "cost": 1, "moneyType": "Money", )") + c.item + "}";
    // A later key of the same name wins in the reader, so the case's own values count.
    platform::Engine engine;
    progression_test::AssetsFolder folder;
    folder.Write("settings/BoostersSettings.json",
                 std::string(R"({"tabSprite": "t", "selectedTabSprite": "t", "boostersMoney": [)") + item + "]}");
    const auto lines = testing_support::LoadLines(engine, Registry(), folder.Path());
    EXPECT_THAT(lines, testing::Contains(testing::HasSubstr(c.complaint))) << c.item;
  }
  // Ids must differ across both lists, not just within one. The stored end date is keyed by id, as
  // in BoosterEndDateMS, so two boosters with one id would share it.
  platform::Engine engine;
  progression_test::AssetsFolder folder;
  folder.Write("settings/BoostersSettings.json", R"({"tabSprite": "t", "selectedTabSprite": "t",
    "boostersRewarded": [{"id": "A", "boosterType": "GameSpeed", "multiplier": 2, "duration": 6}],
    "boostersMoney": [{"id": "A", "boosterType": "GameSpeed", "multiplier": 2, "duration": 6, "cost": 1,
                       "moneyType": "Money"}]})");
  EXPECT_THAT(testing_support::LoadLines(engine, Registry(), folder.Path()),
              testing::Contains(testing::HasSubstr("used by another booster")));
  // The ids differ here, so the id rule is met and the complaint is about two rewarded boosters of
  // one type. The tab used by the fixture has one rewarded booster for each type and loads.
  folder.Write("settings/BoostersSettings.json", R"({"tabSprite": "t", "selectedTabSprite": "t",
    "boostersRewarded": [{"id": "A", "boosterType": "GameSpeed", "multiplier": 2, "duration": 6},
                         {"id": "B", "boosterType": "GameSpeed", "multiplier": 3, "duration": 6}]})");
  // A new engine, so the rewritten file is not loaded on top of the previous attempt.
  platform::Engine second;
  EXPECT_THAT(testing_support::LoadLines(second, Registry(), folder.Path()),
              testing::Contains(testing::HasSubstr("share one video")));
}

}  // namespace

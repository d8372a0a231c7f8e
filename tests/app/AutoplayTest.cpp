// The automatic player: what it buys and in which order, that a purchase never overdraws, and
// what the program writes for it.
#include "app/Autoplay.h"
#include "app/AutoplayGraph.h"
#include "app/CommandLine.h"
#include "app/WindowRunner.h"
#include "core/GameData.h"
#include "core/PlayCounters.h"
#include "core/RateWindow.h"
#include "platform/KeyValueStore.h"
#include "platform/SceneObject.h"
#include "platform/data/SettingsStore.h"
#include "platform/render/WindowEvent.h"
#include "progression/Tab.h"
#include "progression/UpgradeListItem.h"
#include "scene/GameScene.h"
#include "support/ProgramProcess.h"
#include "support/Sanitizers.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using app::Autoplay;
using testing_support::TestWorld;

// The balance in double precision, so that the tests can compare it with exact sums.
double Money() { return GameData::GetMoneyPrecise(MoneyType::Money); }

// An upgrade with a generated table: `price` for the first level, ten times more for each next.
class FixtureItem : public UI::ListItems::UpgradeListItem {
 public:
  // A non-zero overcharge is taken on top of the price at each purchase click. lockLevel is the
  // game level the item waits for, and the default 0 leaves it open from the start.
  FixtureItem(std::string key, float price, float overcharge = 0, int lockLevel = 0)
      : key(std::move(key)), overcharge(overcharge), lockLevel(lockLevel) {
    // A first price of 20 gives 200 for the second level and 2000 for the third; the sums expected
    // in the tests rest on this growth.
    SetSettings(false, 1, 1, price, 10, 5, UI::ListItems::DeltaType::Additive);
  }
  // The key also comes back as the item name in the player's records, which is how the tests tell
  // the items apart.
  std::string GetPrefsKey() const override { return key; }
  int CurrentLockLevel() const override { return lockLevel; }
  // Left empty because the tests supply no button settings; purchases go straight through
  // OnButtonClick.
  void SetButtonSettings(const Settings::UI::Tabs::ButtonsSettings&) override {}
  // A faulty item takes more than it says.
  void OnButtonClick() override {
    UpgradeListItem::OnButtonClick();
    // Taken after the normal purchase, so one click on an item with price 10 and overcharge 5
    // lowers the balance by 15.
    if (overcharge != 0) GameData::IncreaseMoney(-overcharge, MoneyType::Money, false);
  }

 private:
  std::string key;
  float overcharge;
  int lockLevel;
};

// Owns its items and hands out plain pointers to them, which are good only while the tab lives.
// The tests move the tab into the engine's settings store, so it has to be filled before that.
class FixtureTab : public Settings::UI::Tabs::Tab {
 public:
  std::vector<std::unique_ptr<FixtureItem>> items;
  std::vector<UI::ListItems::ListItem*> GetTabItems() const override {
    std::vector<UI::ListItems::ListItem*> list;
    for (const auto& item : items) list.push_back(item.get());
    return list;
  }
};

// Keeps only the purchases, in the order they were made, so that level-ups and locked items in the
// records do not disturb the comparison.
std::vector<std::string> Bought(const Autoplay& autoplay) {
  std::vector<std::string> names;
  for (const Autoplay::Record& r : autoplay.Records())
    if (r.kind == Autoplay::Kind::Purchase) names.push_back(r.item);
  return names;
}

TEST(Autoplay, BuysTheCheapestAffordableItemFirstUntilNothingIsAffordable) {
  TestWorld world;
  auto tab = std::make_unique<FixtureTab>();
  tab->items.push_back(std::make_unique<FixtureItem>("fifty", 50));
  tab->items.push_back(std::make_unique<FixtureItem>("ten", 10));
  tab->items.push_back(std::make_unique<FixtureItem>("thirty", 30));
  // Without a list of tabs the player takes the upgrades tab by name.
  platform::SettingsStore::Of(world.Engine()).Add("UpgradeSettings", std::move(tab));
  GameData::SetMoney(100, MoneyType::Money);

  Autoplay autoplay(world.Engine());
  // One step is enough for all three purchases: the player goes on buying within a step until
  // nothing is affordable.
  world.Step();
  // ten (10) -> 90, thirty (30) -> 60, fifty (50) -> 10; then ten costs 100.
  EXPECT_EQ(Bought(autoplay), (std::vector<std::string>{"ten", "thirty", "fifty"}));
  EXPECT_DOUBLE_EQ(Money(), 10);
  ASSERT_EQ(autoplay.Records().size(), 3u);
  EXPECT_EQ(autoplay.Records()[0].level, 1);
  EXPECT_DOUBLE_EQ(autoplay.Records()[0].price, 10);
  EXPECT_DOUBLE_EQ(autoplay.Records()[2].balanceAfter, 10);
  EXPECT_EQ(Game::PlayCounters::Of(world.Engine()).purchases, 3);

  // A level-up is recorded with the new level.
  GameData::IncreaseLevel();
  // No step lies between the level-up and this check, so the player has to record it from the
  // level change itself and not when it next looks for something to buy.
  ASSERT_EQ(autoplay.Records().size(), 4u);
  EXPECT_EQ(autoplay.Records()[3].kind, Autoplay::Kind::LevelUp);
  EXPECT_EQ(autoplay.Records()[3].level, 2);
}

TEST(Autoplay, AnItemThatTakesMoreThanItsPriceIsNotBoughtAgain) {
  TestWorld world;
  testing_support::LogCapture log;
  auto tab = std::make_unique<FixtureTab>();
  tab->items.push_back(std::make_unique<FixtureItem>("greedy", 10, 5));
  tab->items.push_back(std::make_unique<FixtureItem>("fair", 20));
  platform::SettingsStore::Of(world.Engine()).Add("UpgradeSettings", std::move(tab));
  GameData::SetMoney(1000, MoneyType::Money);

  Autoplay autoplay(world.Engine());
  // More than one step, so that a player which forgot its refusal would have the chance to click
  // the greedy item again.
  world.Step(3);
  // The greedy one is clicked once and refused; the fair one goes on to 20, 200.
  EXPECT_EQ(Bought(autoplay), (std::vector<std::string>{"fair", "fair"}));
  // The greedy item is the cheapest and goes first, taking 10 + 5. The fair one then takes 20 and
  // 200, which leaves 765, too little for its next price of 2000.
  EXPECT_DOUBLE_EQ(Money(), 1000 - 15 - 20 - 200);
  // The refused purchase is missing from the records, so the log is where the attempt shows. A
  // count of one proves that the later steps did not repeat it.
  EXPECT_EQ(log.Count("autoplay: buying greedy"), 1);
}

TEST(Autoplay, ALockedItemIsRecordedOnceWhenAffordableAndBoughtWhenItsLockOpens) {
  TestWorld world;
  auto tab = std::make_unique<FixtureTab>();
  // The lock opens at level 2, while the game begins at level 1.
  tab->items.push_back(std::make_unique<FixtureItem>("locked", 50, 0, 2));
  tab->items.push_back(std::make_unique<FixtureItem>("ten", 10));
  platform::SettingsStore::Of(world.Engine()).Add("UpgradeSettings", std::move(tab));
  GameData::SetMoney(100, MoneyType::Money);

  Autoplay autoplay(world.Engine());
  // The locked item stays affordable through all the steps, with 100 and then 90 against a price
  // of 50. A player that recorded it in each step would leave more than the two records expected
  // below.
  world.Step(3);
  EXPECT_EQ(Bought(autoplay), (std::vector<std::string>{"ten"}));
  ASSERT_EQ(autoplay.Records().size(), 2u);
  EXPECT_EQ(autoplay.Records()[0].kind, Autoplay::Kind::LockedAffordable);
  EXPECT_EQ(autoplay.Records()[0].item, "locked");
  EXPECT_DOUBLE_EQ(autoplay.Records()[0].price, 50);
  // Still the full 100: the locked item is noted before the purchase of the other one, and noting
  // it takes no money.
  EXPECT_DOUBLE_EQ(autoplay.Records()[0].balanceAfter, 100);

  GameData::IncreaseLevel();
  world.Step();
  EXPECT_EQ(Bought(autoplay), (std::vector<std::string>{"ten", "locked"}));
  // 100 - 10 - 50 = 40, and the next level of the first item costs 100, so nothing more is bought.
  EXPECT_DOUBLE_EQ(Money(), 40);
  // The level is 0 because nothing of the item had been bought when it was noted. The search
  // leaves out the game time at the start of the row, which this test does not fix.
  EXPECT_NE(autoplay.Csv().find(",locked,locked,0,50,100\n"), std::string::npos) << autoplay.Csv();
}

TEST(Autoplay, OnTheRealAssetsItBuysFromTheStartAndNeverOverdraws) {
  TestWorld world(3);
  scene::GameScene::Load(world.Engine(), fs::path(OREWORKS_SOURCE_DIR) / "assets");
  // Starting from 0 means that only a negative balance can lower it, which is what the check after
  // the run looks for.
  double lowest = 0;
  // Watches each change of money, because a short dip made good by the next income would not show
  // in the records. Subscribed before the player is created, so its first purchase is covered too.
  GameData::MoneyChange().Subscribe([&](float, MoneyType) { lowest = std::min(lowest, Money()); });
  Autoplay autoplay(world.Engine());
  world.RunFor(150);

  const std::vector<double> waits = autoplay.PurchaseWaits();
  ASSERT_GE(waits.size(), 3u);
  EXPECT_GE(lowest, 0);
  double last = 0;
  for (const Autoplay::Record& r : autoplay.Records()) {
    EXPECT_GE(r.gameSeconds, last);
    EXPECT_GE(r.balanceAfter, 0) << r.item;
    // A locked item may be noted before its first level, so 0 is allowed there. The other kinds
    // carry a level that has been reached, from 1 up.
    EXPECT_GE(r.level, r.kind == Autoplay::Kind::LockedAffordable ? 0 : 1) << r.item;
    // A level-up belongs to no item, so it is the one kind with an empty name.
    EXPECT_EQ(r.item.empty(), r.kind == Autoplay::Kind::LevelUp);
    last = r.gameSeconds;
  }
  for (double wait : waits) EXPECT_GE(wait, 0);
  // There is one wait for each purchase, the first included, so the number of waits must equal the
  // counter.
  EXPECT_EQ(Game::PlayCounters::Of(world.Engine()).purchases, static_cast<std::int64_t>(waits.size()));
  // The first level's experience comes within the run: its reward is collected through the
  // dialog, and the level rises with the collect.
  const auto& records = autoplay.Records();
  const auto collect = std::find_if(records.begin(), records.end(), [](const Autoplay::Record& r) {
    return r.kind == Autoplay::Kind::Collect && r.item == "level-reward";
  });
  ASSERT_NE(collect, records.end()) << autoplay.Csv();
  EXPECT_EQ(collect->level, 1);
  EXPECT_GT(collect->price, 0);
  // The search starts at the collect, so a level-up from before it cannot be taken for its result.
  const auto levelUp =
      std::find_if(collect, records.end(), [](const Autoplay::Record& r) { return r.kind == Autoplay::Kind::LevelUp; });
  ASSERT_NE(levelUp, records.end());
  EXPECT_EQ(levelUp->level, 2);
  // Exact equality is meant: both records must carry the same clock reading, which shows that the
  // level did not rise a frame later.
  EXPECT_EQ(levelUp->gameSeconds, collect->gameSeconds);
  EXPECT_GE(GameData::CurrentLevel(), 2);
  EXPECT_NE(autoplay.Csv().find(",collect,level-reward,1,"), std::string::npos);
}

// The tables keep a new player buying and rising: a first purchase within 20 s, level 2 within
// 5 minutes and level 5 within 20, never a wait of more than 4 minutes for a purchase or a
// level-up through the first 45, and the second screen's unlock bought (affordable and past its
// level lock) after 15 to 40 minutes (the bonuses and boosters it takes bring it forward, by how
// much depends on their luck). Bonuses come every few minutes, one at a time, and each ends once. Changing a price
// table, the levels table, a level lock, a machine's speed or the bonus and booster data can break this.
TEST(Autoplay, TheBalanceKeepsItsPacingThroughTheFirst45Minutes) {
#if OREWORKS_ASAN
  // This checks designer data, not memory: the shorter run above covers the player under the
  // sanitizers, where these 45 game minutes take well over a minute.
  GTEST_SKIP() << "the release build checks the balance";
#endif
  TestWorld world(1);
  scene::GameScene::Load(world.Engine(), fs::path(OREWORKS_SOURCE_DIR) / "assets");
  Autoplay autoplay(world.Engine());
  world.RunFor(45 * 60);

  const std::vector<double> waits = autoplay.PurchaseWaits();
  ASSERT_FALSE(waits.empty());
  EXPECT_LT(waits.front(), 20);
  EXPECT_LT(*std::max_element(waits.begin(), waits.end()), 4 * 60);
  std::vector<double> levelWaits;
  for (const Autoplay::Wait& wait : autoplay.Waits(Autoplay::Kind::LevelUp)) levelWaits.push_back(wait.seconds);
  double lastPurchase = 0, lastLevelUp = 0;
  std::map<int, double> reached;
  std::optional<double> unlockBought;
  for (const Autoplay::Record& r : autoplay.Records()) {
    if (r.kind == Autoplay::Kind::Purchase) lastPurchase = r.gameSeconds;
    if (r.kind == Autoplay::Kind::LevelUp) {
      lastLevelUp = r.gameSeconds;
      // emplace leaves an existing entry alone, so each level keeps the time it was first reached.
      reached.emplace(r.level, r.gameSeconds);
    }
    if (r.kind == Autoplay::Kind::Purchase && r.item == "SmeltersUnlock") unlockBought = r.gameSeconds;
  }
  // The waits cover only gaps that end in a purchase, so a player that stopped for good halfway
  // would still pass them. The last purchase has to come after 2700 - 240 = 2460 seconds; the next
  // check asks the same of level-ups.
  EXPECT_GT(lastPurchase, 45 * 60 - 4 * 60) << "purchases keep coming to the end";
  EXPECT_GT(lastLevelUp, 45 * 60 - 4 * 60) << "level-ups keep coming to the end";
  // Must come before the lookups below: operator[] adds a missing level with the time 0, which
  // would pass both limits.
  ASSERT_TRUE(reached.contains(2) && reached.contains(5));
  EXPECT_LT(reached[2], 5 * 60);
  EXPECT_LT(reached[5], 20 * 60);
  ASSERT_FALSE(levelWaits.empty());
  EXPECT_LT(*std::max_element(levelWaits.begin(), levelWaits.end()), 4 * 60);
  ASSERT_TRUE(unlockBought.has_value());
  // The window is 900 to 2400 game seconds. Buying the unlock too early breaks the pacing as much
  // as buying it too late.
  EXPECT_GE(*unlockBought, 15 * 60);
  EXPECT_LE(*unlockBought, 40 * 60);

  int bonuses = 0, boosters = 0;
  std::map<std::string, int> running;  // effects running now, by kind and type
  for (const Autoplay::Record& r : autoplay.Records()) {
    if (r.kind == Autoplay::Kind::BonusStart) {
      // The post-increment tests the count before this start, which must be 0, and leaves it at 1
      // for the matching end.
      EXPECT_EQ(running["bonus"]++, 0) << "two bonuses at once, at " << r.gameSeconds;
      ++bonuses;
    }
    if (r.kind == Autoplay::Kind::BonusEnd) {
      // The pre-decrement tests the count after the end. A second end, or one without a start,
      // would give -1.
      EXPECT_EQ(--running["bonus"], 0) << r.gameSeconds;
    }
    if (r.kind == Autoplay::Kind::BoosterStart) {
      // Counted by item name, so boosters of different types may overlap while two of the same
      // type may not.
      EXPECT_EQ(running[r.item]++, 0) << "a bought booster of a running type, at " << r.gameSeconds;
      ++boosters;
    }
    if (r.kind == Autoplay::Kind::BoosterEnd) {
      EXPECT_EQ(--running[r.item], 0) << r.gameSeconds;
    }
  }
  EXPECT_GE(bonuses, 5);
  EXPECT_LE(bonuses, 15);
  // The counters are compared with starts, not ends, because an effect still running when the 45
  // minutes are over has no end in the records.
  EXPECT_EQ(Game::PlayCounters::Of(world.Engine()).bonusesTaken, bonuses);
  EXPECT_EQ(Game::PlayCounters::Of(world.Engine()).boostersStarted, boosters);
  // Level 5 asked for a review long ago; the player said "later".
  platform::SceneObject* interface = world.Engine().GetScene().Find("Interface");
  // A missing object is passed on as null through these lookups, so a renamed one fails at the
  // assertion below and not by a crash.
  platform::SceneObject* window = interface ? interface->FindChild("Rate Window") : nullptr;
  const auto* rate = window ? window->GetComponent<UI::RateWindow>() : nullptr;
  ASSERT_NE(rate, nullptr);
  EXPECT_FALSE(rate->IsShown());
  // Checked besides IsShown, since the component's own state alone would not show a window object
  // left active in the scene.
  EXPECT_FALSE(window->ActiveSelf());
}

TEST(Autoplay, GraphTicksAreRoundStepsCoveringTheTop) {
  // count is a guide to how many ticks are wanted, not an exact number: the cases ask for 5 and
  // get 4 or 6.
  struct Case {
    double top;
    int count;
    std::vector<double> ticks;
  };
  // The expected steps are round numbers no smaller than top / count: 121.2 / 5 is 24.24 and the
  // step is 50, 70 / 6 is about 11.7 and the step is 20, while 1 / 5 is already round at 0.2.
  const std::vector<Case> cases = {
      {121.2, 5, {0, 50, 100, 150}},
      {70, 6, {0, 20, 40, 60, 80}},
      {1, 5, {0, 0.2, 0.4, 0.6, 0.8, 1}},
      {0, 5, {0, 0.2, 0.4, 0.6, 0.8, 1}},  // nothing to show still gives an axis
  };
  for (const Case& c : cases) {
    const std::vector<double> ticks = app::AutoplayGraph::Ticks(c.top, c.count);
    // Stops the test on a different length, so the loop below cannot read past the end of the
    // shorter list.
    ASSERT_EQ(ticks.size(), c.ticks.size()) << c.top;
    // Values such as 0.2 and 0.6 have no exact binary form, so computed ticks may differ from the
    // written ones in the last digits.
    for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], c.ticks[i], 1e-9) << c.top;
  }
}

app::CommandLine::Parsed Parse(std::vector<std::string> args) {
  // The program name takes the first place, as in a real argv. It has to go in before the pointers
  // are collected, because inserting moves the strings they point into.
  args.insert(args.begin(), "oreworks");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  return app::CommandLine::Parse(static_cast<int>(argv.size()), argv.data());
}

TEST(AutoplayCommandLine, BadOutputPathsAndOutputsWithoutThePlayerAreRefused) {
  const std::string sourceDir = OREWORKS_SOURCE_DIR;
  // The first five name a file in a missing folder, a folder in place of a file, or nothing at
  // all. The last two have usable names but ask for an output without the player that would
  // produce it.
  const std::vector<std::vector<std::string>> cases = {
      {"--autoplay", "--autoplay-log", "/no/such/oreworks/folder/log.csv"},
      {"--autoplay", "--autoplay-log", sourceDir},
      {"--autoplay", "--autoplay-log", ""},
      {"--autoplay", "--plot", "/no/such/oreworks/folder/plot.png"},
      {"--autoplay", "--plot", sourceDir},
      {"--autoplay-log", "/tmp/log.csv"},
      {"--plot", "/tmp/plot.png"},
  };
  for (const auto& args : cases) {
    const auto parsed = Parse(args);
    EXPECT_FALSE(parsed.commandLine.has_value()) << args[1];
    EXPECT_EQ(parsed.exitCode, 2) << args[1];
    // The message has to name the flag at fault, which is the second word when the case starts
    // with --autoplay and the first word otherwise.
    const std::string flag = args[0] == "--autoplay" ? args[1] : args[0];
    EXPECT_NE(parsed.error.find(flag), std::string::npos) << parsed.error;
  }
  // The same flags with usable paths must pass, which shows that the refusals above come from the
  // paths and the absent player, not from the flags.
  const auto good = Parse({"--autoplay", "--autoplay-log", "/tmp/log.csv", "--plot", "/tmp/plot.png"});
  ASSERT_TRUE(good.commandLine.has_value()) << good.error;
  EXPECT_TRUE(good.commandLine->autoplay);
  EXPECT_EQ(good.commandLine->autoplayLog, fs::path("/tmp/log.csv"));
  EXPECT_EQ(good.commandLine->plot, fs::path("/tmp/plot.png"));
}

// Gives each test a new folder as the program's home and removes it afterwards, so progress saved
// by one run cannot reach another.
class AutoplayProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place with a unique ending. It therefore needs a
    // writable buffer, and pattern holds the real path only after the call.
    std::string pattern = (fs::temp_directory_path() / "oreworks-autoplay-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    home = pattern;
  }
  void TearDown() override { fs::remove_all(home); }
  fs::path home;
};

std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(line);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  // getline yields no part after a trailing separator, so it is added here: "a,b," gives "a", "b"
  // and an empty part. Without it, a row with an empty last field would seem to have one column
  // fewer. An empty line gives no parts.
  if (!line.empty() && line.back() == separator) parts.emplace_back();
  return parts;
}

TEST_F(AutoplayProgram, HeadlessRunWritesTheLogThePlotAndThePurchaseCount) {
  const fs::path log = home / "log.csv", plot = home / "plot.png", stats = home / "stats.json";
  testing_support::ProgramProcess process(
      home,
      {"--headless", "--autoplay", "--seconds", "120", "--seed", "2", "--autoplay-log", log.string(), "--plot",
       plot.string(), "--stats-json", stats.string()},
      "autoplay");
  // The run covers 120 seconds of game time but gets only 60 seconds to finish, so it has to go
  // faster than real time.
  ASSERT_EQ(process.Wait(std::chrono::seconds(60)), 0) << process.Stderr();

  std::stringstream csv(testing_support::ReadFile(log));
  std::string line;
  ASSERT_TRUE(std::getline(csv, line));
  // Fixes the order of the columns, which the field indices below rely on.
  EXPECT_EQ(line, "gameSeconds,kind,item,level,price,balanceAfter");
  int purchases = 0;
  double last = 0;
  std::map<std::string, int> bought;  // each item's level after its last purchase
  while (std::getline(csv, line)) {
    const std::vector<std::string> fields = Split(line, ',');
    ASSERT_EQ(fields.size(), 6u) << line;
    const double seconds = std::stod(fields[0]);
    // Equal times are allowed, as several purchases can fall into one step.
    EXPECT_GE(seconds, last);
    EXPECT_LE(seconds, 120.0);
    last = seconds;
    static const std::set<std::string> kinds{"purchase",         "level",         "locked",      "collect",
                                             "booster-purchase", "booster-start", "booster-end", "bonus-start",
                                             "bonus-end"};
    EXPECT_TRUE(kinds.contains(fields[1])) << line;
    if (fields[1] == "purchase") {
      ++purchases;
      bought[fields[2]] = std::stoi(fields[3]);
    }
    EXPECT_GE(std::stoi(fields[3]), fields[1] == "locked" ? 0 : 1) << line;
    EXPECT_GE(std::stod(fields[4]), 0) << line;
    EXPECT_GE(std::stod(fields[5]), 0) << line;
  }
  EXPECT_GT(purchases, 0);
  // With exceptions off, malformed text gives a discarded value that contains no key, so the next
  // assertion fails with a message and no exception ends the test.
  const nlohmann::json json = nlohmann::json::parse(testing_support::ReadFile(stats), nullptr, false);
  ASSERT_TRUE(json.contains("purchases")) << json.dump();
  EXPECT_EQ(json["purchases"], purchases);

  // Every purchase is in the saved progress, as a restart will read it.
  const auto store = platform::KeyValueStore::OpenFile(home / "data" / "oreworks" / "progress.sqlite3");
  ASSERT_NE(store, nullptr);
  // Item names are also the keys in the store. The default -1 can never equal a bought level, so a
  // purchase that was not saved fails here.
  for (const auto& [item, level] : bought) EXPECT_EQ(store->GetInt(item, -1), level) << item;

  const std::string png = testing_support::ReadFile(plot);
  // A PNG file starts with a signature of 8 bytes: one byte that is not text, then the letters
  // PNG, hence the offset of 1 below.
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // Nothing half-written is left beside the outputs.
  for (const auto& entry : fs::directory_iterator(home))
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(AutoplayProgram, ABadOutputPathStopsTheRunAtStartWithExitTwo) {
  testing_support::ProgramProcess process(
      home, {"--headless", "--autoplay", "--seconds", "5", "--plot", (home / "missing" / "plot.png").string()}, "bad");
  EXPECT_EQ(process.Wait(), 2);
  EXPECT_NE(process.Stderr().find("--plot"), std::string::npos) << process.Stderr();
  // Without a progress file, the run must have ended before the game saved anything.
  EXPECT_FALSE(fs::exists(home / "data" / "oreworks" / "progress.sqlite3"));
}

// At each numbered frame the queue holds an H and then a G key press: every event waiting is
// handled before the frame, so the G is heard in that same frame.
class KeyEvents final : public app::WindowEvents {
 public:
  // Keeps a reference to the engine, which must outlive this object, and reads the frame number
  // from it at each poll.
  KeyEvents(const platform::Engine& e, std::vector<std::int64_t> frames) : engine(e), pressAt(std::move(frames)) {}
  bool Poll(platform::WindowEvent& event) override {
    const std::int64_t frame = engine.Time().FrameCount();
    // False means an empty queue, either because this frame is not listed or because both of its
    // keys are gone. For frame 2 the first call gives H, the second gives G and sets handed to 2,
    // and the third returns false.
    if (handed == frame || std::count(pressAt.begin(), pressAt.end(), frame) == 0) return false;
    if (!otherHanded) {
      otherHanded = true;
      event.type = platform::WindowEvent::Type::Key;
      event.letter = 'h';
      return true;
    }
    handed = frame;
    otherHanded = false;
    event.type = platform::WindowEvent::Type::Key;
    event.letter = 'g';
    return true;
  }
  // Waiting yields no event and the window is never minimised, so Poll is the only source of keys.
  bool Wait(platform::WindowEvent&, int) override { return false; }
  bool Minimised() const override { return false; }

 private:
  const platform::Engine& engine;
  std::vector<std::int64_t> pressAt;
  std::int64_t handed = -1;
  bool otherHanded = false;
};

TEST(AutoplayWindow, TheGKeyTogglesTheGraph) {
  TestWorld world;
  KeyEvents events(world.Engine(), {2, 5});
  std::vector<std::int64_t> toggledAt;
  app::WindowRunner runner(world.Engine(), events, app::WindowRunner::Settings{10});
  runner.SetGraphToggle([&] { toggledAt.push_back(world.Engine().Time().FrameCount()); });
  runner.Run(nullptr);
  // Comparing the whole list proves that H toggles nothing, that each G toggles once, and that it
  // does so in the frame it was pressed.
  EXPECT_EQ(toggledAt, (std::vector<std::int64_t>{2, 5}));
}

}  // namespace

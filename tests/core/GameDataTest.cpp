/*
 * Exercises the player's progress: balances, level, experience and upgrade levels, held by static
 * GameData functions over the current engine's key-value store. Balances are cached after their
 * first use and written through to the store, whereas the level and upgrade levels follow the
 * store directly. Changes are announced through events, and the tests pin down what a handler sees
 * at that moment. The later tests cover refused input, precision on large balances, a restart over
 * the same file and the erasing of saved data.
 */
#include "core/DeleteAllData.h"
#include "core/GameData.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/SceneObject.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using platform::Vector3;
using testing_support::LogCapture;
using testing_support::TestWorld;

class GameDataTest : public ::testing::Test {
 protected:
  TestWorld world;
  platform::KeyValueStore& Store() { return world.Engine().Store(); }
};

TEST_F(GameDataTest, FreshStoreYieldsDefaults) {
  EXPECT_EQ(GameData::GetMoney(MoneyType::Money), 0.0f);
  EXPECT_EQ(GameData::GetMoney(MoneyType::Gem), 0.0f);
  EXPECT_EQ(GameData::CurrentLevel(), 1);
  EXPECT_EQ(GameData::CurrentLevelXp(), 0.0f);
  EXPECT_EQ(GameData::GetUpgradeLevel("PressSpeedUp"), 0);
  EXPECT_FALSE(Store().HasKey("Money"));  // reading writes nothing
}

// The store is filled before the first GetMoney because a balance is cached from then on; a value
// written straight to the store later would not be seen. Writing one currency must leave the key
// of the other alone.
TEST_F(GameDataTest, BalancesLoadFromTheStoreOnFirstUseUnderTheirTypeNames) {
  Store().SetFloat("Money", 25.5);
  Store().SetFloat("Gem", 3);
  EXPECT_EQ(GameData::GetMoney(MoneyType::Money), 25.5f);
  EXPECT_EQ(GameData::GetMoney(MoneyType::Gem), 3.0f);

  GameData::SetMoney(7, MoneyType::Gem);
  EXPECT_EQ(Store().GetFloat("Gem"), 7.0);
  EXPECT_EQ(Store().GetFloat("Money"), 25.5);
}

// A change of balance from one value to another, with the experience that this second step alone
// should add.
struct XpCase {
  const char* name;
  MoneyType type;
  float from;
  float to;
  bool increaseXP;
  double expectedXp;
};

// Experience grows by the rise of the Money balance: 100 to 150 adds 50, while a fall, a gem rise
// or a change with the flag off adds nothing. The last row also shows that a balance may go below
// zero and is stored that way.
TEST_F(GameDataTest, ExperienceGrowsOnlyWithRisesOfMoneyMadeWithExperienceOn) {
  const XpCase cases[] = {
      {"money rise", MoneyType::Money, 100, 150, true, 50},
      {"money fall", MoneyType::Money, 150, 100, true, 0},
      {"money rise without experience", MoneyType::Money, 100, 150, false, 0},
      {"gem rise", MoneyType::Gem, 100, 150, true, 0},
      {"payment beyond the balance", MoneyType::Money, 10, -30, true, 0},
  };
  for (const XpCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Becomes the current engine while it lives, so the static GameData calls below work on an
    // empty store and not on the fixture's.
    TestWorld fresh;
    // Sets the starting balance without experience; otherwise the 100 reached here would be
    // counted along with the change under test.
    GameData::SetMoney(c.from, c.type, false);
    GameData::SetMoney(c.to, c.type, c.increaseXP);
    EXPECT_EQ(GameData::GetMoney(c.type), c.to);
    EXPECT_EQ(fresh.Engine().Store().GetFloat(MoneyTypeName(c.type)), c.to);
    EXPECT_EQ(GameData::CurrentLevelXpPrecise(), c.expectedXp);
  }
}

TEST_F(GameDataTest, IncreaseMoneyAddsToTheBalanceAndPaysWithNegativeValues) {
  GameData::IncreaseMoney(100, MoneyType::Money);
  GameData::IncreaseMoney(-30, MoneyType::Money);
  GameData::IncreaseMoney(5, MoneyType::Gem);
  // 100 - 30 leaves 70, while experience stays at the 100 that came in.
  EXPECT_EQ(GameData::GetMoney(MoneyType::Money), 70.0f);
  EXPECT_EQ(GameData::GetMoney(MoneyType::Gem), 5.0f);
  EXPECT_EQ(GameData::CurrentLevelXp(), 100.0f);  // the payment took none back
}

TEST_F(GameDataTest, MoneyChangeIsRaisedAfterStoreAndCacheHoldTheNewBalance) {
  std::vector<std::pair<float, MoneyType>> seen;
  // Handlers may read GameData or the store from inside the event, so both have to be up to date
  // before it is raised.
  auto token = GameData::MoneyChange().Subscribe([&](float balance, MoneyType type) {
    EXPECT_EQ(GameData::GetMoney(type), balance);
    EXPECT_EQ(Store().GetFloat(MoneyTypeName(type)), balance);
    seen.emplace_back(balance, type);
  });
  GameData::SetMoney(12, MoneyType::Money);
  GameData::IncreaseMoney(3, MoneyType::Gem);
  GameData::MoneyChange().Unsubscribe(token);
  // Made after the handler has left, so 99 must be missing from the recorded changes.
  GameData::SetMoney(99, MoneyType::Money);
  EXPECT_EQ(seen, (std::vector<std::pair<float, MoneyType>>{{12.0f, MoneyType::Money}, {3.0f, MoneyType::Gem}}));
}

// The overload with a position does not touch balance, experience or store. It hands the income to
// whoever listens to MoneyChangeWithAnimation, and that listener has to credit it; without one the
// amount is gone.
TEST_F(GameDataTest, AnimatedIncreaseOnlyAnnouncesTheIncome) {
  int moneyChanges = 0;
  auto moneyToken = GameData::MoneyChange().Subscribe([&](float, MoneyType) { ++moneyChanges; });

  GameData::IncreaseMoney(40, MoneyType::Money, Vector3{1, 2, 3}, 0.0f);  // nobody shows it: lost
  EXPECT_EQ(GameData::GetMoney(MoneyType::Money), 0.0f);
  EXPECT_EQ(GameData::CurrentLevelXp(), 0.0f);

  struct Seen {
    Vector3 position;
    bool worldPos;
    float cost;
    float scale;
    MoneyType type;
  };
  std::vector<Seen> seen;
  auto token = GameData::MoneyChangeWithAnimation().Subscribe(
      [&](Vector3 p, bool world, float cost, float scale, MoneyType type) {
        seen.push_back({p, world, cost, scale, type});
      });
  GameData::IncreaseMoney(2, MoneyType::Gem, Vector3{4, 5, 0}, 0.5f, false);
  GameData::MoneyChangeWithAnimation().Unsubscribe(token);

  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].position, (Vector3{4, 5, 0}));
  EXPECT_FALSE(seen[0].worldPos);
  EXPECT_EQ(seen[0].cost, 2.0f);
  EXPECT_EQ(seen[0].scale, 0.5f);
  EXPECT_EQ(seen[0].type, MoneyType::Gem);
  EXPECT_EQ(GameData::GetMoney(MoneyType::Gem), 0.0f);
  // Neither announcement may raise MoneyChange, since no balance has changed yet.
  EXPECT_EQ(moneyChanges, 0);
  GameData::MoneyChange().Unsubscribe(moneyToken);
}

// Experience is cleared after the event, so a handler can still read what was gathered on the
// level being left. Here 40 is earned on level 3, the handler for level 4 sees 40, and the value
// is 0 once IncreaseLevel returns.
TEST_F(GameDataTest, LevelChangesFireWithTheNewLevelBeforeExperienceIsCleared) {
  std::vector<std::pair<int, float>> seen;  // level, experience while the event runs
  auto token =
      GameData::LevelChanged().Subscribe([&](int level) { seen.emplace_back(level, GameData::CurrentLevelXp()); });

  GameData::SetLevel(3);
  GameData::IncreaseMoney(40, MoneyType::Money);
  GameData::IncreaseLevel();
  EXPECT_EQ(GameData::CurrentLevel(), 4);
  EXPECT_EQ(GameData::CurrentLevelXp(), 0.0f);
  EXPECT_TRUE(Store().HasKey("CurrentLevelXp"));

  GameData::SetLevel(7);
  GameData::IncreaseMoney(10, MoneyType::Money);
  GameData::SetLevel(7);  // same level: still announced, still clears
  EXPECT_EQ(GameData::CurrentLevelXp(), 0.0f);
  EXPECT_EQ(Store().GetInt("CurrentLevel"), 7);

  GameData::LevelChanged().Unsubscribe(token);
  // The first 7 sees 0 because the rise to 4 had cleared the 40; the second sees the 10 earned in
  // between.
  EXPECT_EQ(seen, (std::vector<std::pair<int, float>>{{3, 0.0f}, {4, 40.0f}, {7, 0.0f}, {7, 10.0f}}));
}

// The caller's key is used in the store as it stands, so a key missing there reads as level 0 and
// two callers with the same key share one level.
TEST_F(GameDataTest, UpgradeLevelsLiveUnderTheCallersKey) {
  GameData::IncreaseUpgradeLevel("Gravity");
  EXPECT_EQ(GameData::GetUpgradeLevel("Gravity"), 1);
  EXPECT_EQ(Store().GetInt("Gravity"), 1);

  GameData::SetUpgradeLevel("piecesUpgrades2", 5);
  GameData::IncreaseUpgradeLevel("piecesUpgrades2");
  EXPECT_EQ(GameData::GetUpgradeLevel("piecesUpgrades2"), 6);
  EXPECT_EQ(GameData::GetUpgradeLevel("piecesUpgrades3"), 0);
}

// A value cast from outside the enum must throw std::out_of_range naming the parameter, before any
// experience, balance or event is affected. The valid SetMoney first leaves 10 money, 10
// experience and one event, and the checks at the end expect just those.
TEST_F(GameDataTest, OutOfRangeMoneyTypeIsRejectedBeforeAnythingIsWritten) {
  const auto bogus = static_cast<MoneyType>(5);
  int events = 0;
  auto token = GameData::MoneyChange().Subscribe([&](float, MoneyType) { ++events; });
  GameData::SetMoney(10, MoneyType::Money);

  auto expectRejected = [](auto&& call) {
    // ADD_FAILURE sits inside the try so that a call which returns normally fails the test instead
    // of passing unnoticed.
    try {
      call();
      ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& e) {
      EXPECT_NE(std::string(e.what()).find("moneyType"), std::string::npos) << e.what();
    }
  };
  expectRejected([&] { GameData::GetMoney(bogus); });
  expectRejected([&] { GameData::SetMoney(500, bogus); });
  expectRejected([&] { GameData::IncreaseMoney(500, bogus); });

  EXPECT_FALSE(Store().HasKey(""));
  EXPECT_EQ(GameData::CurrentLevelXp(), 10.0f);
  EXPECT_EQ(GameData::GetMoney(MoneyType::Money), 10.0f);
  EXPECT_EQ(events, 1);
  GameData::MoneyChange().Unsubscribe(token);
}

// Infinity and NaN are logged and dropped without an exception. Cache, store, experience and event
// must stay untouched, because a NaN once saved would spoil later sums.
TEST_F(GameDataTest, NonFiniteBalanceIsRefusedAndChangesNothing) {
  GameData::SetMoney(10, MoneyType::Money);
  int events = 0;
  auto token = GameData::MoneyChange().Subscribe([&](float, MoneyType) { ++events; });
  LogCapture log;
  GameData::SetMoney(std::numeric_limits<float>::infinity(), MoneyType::Money);
  GameData::SetMoney(std::numeric_limits<float>::quiet_NaN(), MoneyType::Gem);
  EXPECT_EQ(GameData::GetMoney(MoneyType::Money), 10.0f);
  EXPECT_EQ(Store().GetFloat("Money"), 10.0);
  EXPECT_EQ(GameData::GetMoney(MoneyType::Gem), 0.0f);
  EXPECT_EQ(GameData::CurrentLevelXp(), 10.0f);
  EXPECT_EQ(events, 0);
  EXPECT_EQ(log.Count("not a finite number"), 2);
  GameData::MoneyChange().Unsubscribe(token);
}

// Near 1e8 neighbouring floats lie 8 apart, so adding 1 to a float balance gives 1e8 again. The
// balance is therefore kept as a double, and 100000 credits of 1 must add up to exactly 100100000,
// in the store and in the experience as well.
TEST_F(GameDataTest, SmallCreditsOntoALargeBalanceAreNeverLost) {
  GameData::SetMoney(1e8f, MoneyType::Money, false);
  ASSERT_EQ(1e8f + 1.0f, 1e8f);  // what a float balance would do with each credit
  for (int i = 0; i < 100000; ++i) GameData::IncreaseMoney(1.0f, MoneyType::Money);
  EXPECT_EQ(GameData::GetMoneyPrecise(MoneyType::Money), 1e8 + 1e5);
  EXPECT_EQ(Store().GetFloat("Money"), 1e8 + 1e5);
  EXPECT_EQ(GameData::CurrentLevelXpPrecise(), 1e5);
  EXPECT_EQ(GameData::GetMoney(MoneyType::Money), static_cast<float>(1e8 + 1e5));
}

// Each block holds its own engine over the same file, and the first engine is gone before the
// second opens it. The process id in the folder name keeps test runs going on at the same time
// apart.
TEST(GameDataPersistence, ProgressSurvivesARestartOverTheSameStore) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / ("oreworks-gamedata-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "progress.sqlite3";
  {
    platform::Engine engine(platform::EngineConfig{platform::KeyValueStore::OpenFile(file)});
    GameData::SetMoney(1e8f, MoneyType::Money, false);
    GameData::IncreaseMoney(1, MoneyType::Money);
    GameData::SetMoney(42, MoneyType::Gem);
    GameData::SetLevel(6);
    GameData::IncreaseMoney(2.5f, MoneyType::Money);
    GameData::SetUpgradeLevel("BarCost", 3);
  }
  {
    platform::Engine engine(platform::EngineConfig{platform::KeyValueStore::OpenFile(file)});
    // 1e8 + 1 + 2.5. Experience below is 2.5, since SetLevel(6) cleared the 1 earned before it.
    EXPECT_EQ(GameData::GetMoneyPrecise(MoneyType::Money), 1e8 + 3.5);
    EXPECT_EQ(GameData::GetMoney(MoneyType::Gem), 42.0f);
    EXPECT_EQ(GameData::CurrentLevel(), 6);
    EXPECT_EQ(GameData::CurrentLevelXp(), 2.5f);
    EXPECT_EQ(GameData::GetUpgradeLevel("BarCost"), 3);
  }
  std::filesystem::remove_all(dir);
}

// The component does its work when it starts, so a step is needed after adding it. With the flag
// off the level survives. With it on, the level and the upgrade read as their defaults straight
// away, as they come from the emptied store.
TEST_F(GameDataTest, DeleteAllDataErasesTheStoreAtStartOnlyWhenSet) {
  GameData::SetLevel(4);
  GameData::SetUpgradeLevel("Gravity", 2);
  world.Engine().CreateObject("Keep").AddComponent<DeleteAllData>();
  world.Step();
  EXPECT_EQ(GameData::CurrentLevel(), 4);

  GameData::SetMoney(30, MoneyType::Money);
  world.Engine().CreateObject("Wipe").AddComponent<DeleteAllData>().IsDeleteData = true;
  world.Step();
  EXPECT_FALSE(Store().HasKey("Gravity"));
  EXPECT_FALSE(Store().HasKey("Money"));
  EXPECT_EQ(GameData::CurrentLevel(), 1);
  EXPECT_EQ(GameData::GetUpgradeLevel("Gravity"), 0);
  EXPECT_EQ(GameData::GetMoney(MoneyType::Money), 30.0f);  // the cached balance is not reloaded
}

}  // namespace

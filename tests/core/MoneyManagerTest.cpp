/*
 * Follows income from the sale of a costable to the player's balance. The manager listens to the
 * costables subscribed to it, multiplies a money sale by the booster and bonus factors announced
 * to it, and passes the amount on through GameData's animated announcement; a display has to pick
 * that up for the balance to change. The fixture supplies fake boosters and a fake bonus view so
 * that a test can announce factors by hand, and the last part loads the same wiring from designer
 * data, where references that cannot announce a factor must be refused.
 */
#include "core/MoneyManager.h"

#include "core/Costable.h"
#include "core/GameData.h"
#include "core/IncomeFactorEvents.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/data/DataError.h"
#include "platform/data/DesignerData.h"
#include "platform/data/Registry.h"
#include "platform/data/SettingsAsset.h"
#include "runtime/ObjectPool.h"
#include "support/AssetsFolder.h"
#include "support/IncomeFactorDoubles.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Game::BonusType;
using Game::BoosterType;
using Game::MoneyManager;
using platform::Vector3;
using testing_support::LogCapture;
using Boosters = testing_support::FakeBoosters;
using BonusView = testing_support::FakeBonusView;
using Bonus = testing_support::FakeBonus;
using testing_support::TestWorld;

class Ore : public Game::Costable {
 public:
  static constexpr std::string_view TypeName = "MoneyManagerTestOre";
};

// A settings asset with no fields and no income event, used to show that a reference of the wrong
// kind is turned down.
class Silent : public platform::SettingsAsset {
 public:
  static constexpr std::string_view TypeName = "MoneyManagerTestSilent";
  static auto Fields() { return std::tuple{}; }
};

// Stands in for the money display of one currency: credits every announced income of its
// currency at once, with experience, as the display does when its coin arrives.
class MoneyDisplay : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "MoneyManagerTestMoneyDisplay";
  MoneyType currency = MoneyType::Money;
  struct Announcement {
    Vector3 position;
    bool worldPos;
    float cost;
    float scale;
  };
  std::vector<Announcement> seen;

  void OnEnable() override {
    token = GameData::MoneyChangeWithAnimation().Subscribe(
        [this](Vector3 position, bool worldPos, float cost, float scale, MoneyType type) {
          // The announcement goes to the displays of both currencies, so without this filter one
          // sale would be credited by each of them.
          if (type != currency) return;
          seen.push_back({position, worldPos, cost, scale});
          // The overload without a position changes the balance at once and counts experience. The
          // one with a position would raise the announcement again, from inside its own handler.
          GameData::IncreaseMoney(cost, type);
        });
  }
  // Gives the token back so that a disabled or destroyed display is not called through its
  // captured this pointer.
  void OnDisable() override { GameData::MoneyChangeWithAnimation().Unsubscribe(token); }

 private:
  platform::EventToken token;
};

class MoneyManagerTest : public ::testing::Test {
 protected:
  // Wires the manager to its two sources of factors by hand, as the designer data does in the last
  // test. The manager reference is initialised from world, so world must remain declared before
  // it.
  MoneyManagerTest() : manager(world.Engine().CreateObject("Money Manager").AddComponent<MoneyManager>()) {
    platform::SceneObject& view = world.Engine().CreateObject("Bonus View");
    bonusView = &view.AddComponent<BonusView>();
    manager.SetBoostersSettings(&boosters);
    manager.SetBonusView(&view);
    oreTemplate = &world.Engine().CreateTemplate("Ore").AddComponent<Ore>();
  }

  // Subscribes after the pull, because a piece taken from the pool again starts without its former
  // subscribers.
  Ore& Sellable(float cost, MoneyType type, Vector3 at = {2, -1, 0}) {
    Ore& ore = *Utilities::ObjectPool::PullOrCreate(oreTemplate);
    ore.SetCost(cost);
    ore.SetMoneyType(type);
    ore.SetPosition(at);
    manager.Subscribe(ore);
    return ore;
  }
  MoneyDisplay& Display(MoneyType currency) {
    MoneyDisplay& display = world.Engine().CreateObject("Money Display").AddComponent<MoneyDisplay>();
    display.currency = currency;
    return display;
  }
  // Announces a booster as switched on or off, together with its multiplier, as the real settings
  // would.
  void Booster(BoosterType type, float multiplier, bool on) { boosters.event.Raise(type, multiplier, 30, on); }
  void BonusState(BonusType type, float multiplier, bool on) { bonusView->event.Raise(Bonus(type, multiplier), on); }

  Boosters boosters;  // outlives the world, whose teardown unsubscribes the manager
  TestWorld world;
  MoneyManager& manager;
  BonusView* bonusView = nullptr;
  Ore* oreTemplate = nullptr;
};

// Both factors multiply: 10 x 2 x 3 = 60. An announcement with the switch off puts its factor back
// to 1 whatever multiplier comes with it, so the cost falls to 30 and then to 10. Gems keep their
// plain cost throughout.
TEST_F(MoneyManagerTest, IncomeFactorsFollowTheirAnnouncementsAndApplyToMoneyOnly) {
  Ore& money = Sellable(10, MoneyType::Money);
  Ore& gem = Sellable(10, MoneyType::Gem);
  EXPECT_EQ(manager.GetCost(money), 10);

  Booster(BoosterType::MultiplierIncome, 2, true);
  BonusState(BonusType::Money, 3, true);
  Booster(BoosterType::GameSpeed, 5, true);    // speeds machines, not income
  BonusState(BonusType::SpeedBoost, 7, true);  // likewise
  EXPECT_EQ(manager.GetCost(money), 60);
  EXPECT_EQ(manager.GetCost(gem), 10);

  Booster(BoosterType::MultiplierIncome, 2, false);
  EXPECT_EQ(manager.BoosterIncomeMultiplier(), 1);
  EXPECT_EQ(manager.GetCost(money), 30);
  BonusState(BonusType::Money, 3, false);
  EXPECT_EQ(manager.BonusIncomeMultiplier(), 1);
  EXPECT_EQ(manager.GetCost(money), 10);
}

// Disabling keeps the factors already heard but stops listening, so the bonus of 3 and the booster
// of 4 pass unnoticed. Enabling starts both from 1 again, since whatever changed in the meantime
// is unknown; a factor counts once more when it is next announced.
TEST_F(MoneyManagerTest, ListensOnlyWhileEnabledAndStartsFromOneWhenEnabledAgain) {
  Booster(BoosterType::MultiplierIncome, 2, true);
  manager.SetEnabled(false);
  EXPECT_EQ(manager.BoosterIncomeMultiplier(), 2);  // kept while disabled
  BonusState(BonusType::Money, 3, true);
  Booster(BoosterType::MultiplierIncome, 4, true);
  EXPECT_EQ(manager.BonusIncomeMultiplier(), 1);
  EXPECT_EQ(manager.BoosterIncomeMultiplier(), 2);

  manager.SetEnabled(true);
  EXPECT_EQ(manager.BoosterIncomeMultiplier(), 1);
  BonusState(BonusType::Money, 3, true);
  EXPECT_EQ(manager.BonusIncomeMultiplier(), 3);
}

// The whole path: sale zone -> AddMoney -> manager -> announcement -> display -> balance.
TEST_F(MoneyManagerTest, ASaleIsAnnouncedWithItsFactorsAndCreditedOnceByTheDisplayWithExperience) {
  MoneyDisplay& moneyDisplay = Display(MoneyType::Money);
  MoneyDisplay& gemDisplay = Display(MoneyType::Gem);
  Booster(BoosterType::MultiplierIncome, 2, true);
  BonusState(BonusType::Money, 1.5f, true);

  Ore& ore = Sellable(10, MoneyType::Money, {4, 5, 0});
  ore.Push(true);
  ore.Push(true);  // a second retirement before the pool takes it
  world.RunFor(0.1);

  ASSERT_EQ(moneyDisplay.seen.size(), 1u);
  EXPECT_EQ(moneyDisplay.seen[0].position, (Vector3{4, 5, 0}));
  EXPECT_TRUE(moneyDisplay.seen[0].worldPos);
  // 10 x 2 x 1.5 = 30. The display credits this amount as announced, so the factors must have been
  // applied before the announcement and must not be applied again after it.
  EXPECT_EQ(moneyDisplay.seen[0].cost, 30);
  EXPECT_EQ(moneyDisplay.seen[0].scale, 0);
  EXPECT_EQ(GameData::GetMoney(MoneyType::Money), 30);
  EXPECT_EQ(GameData::CurrentLevelXp(), 30);

  Sellable(5, MoneyType::Gem).Push(true);
  EXPECT_EQ(gemDisplay.seen.size(), 1u);
  EXPECT_EQ(GameData::GetMoney(MoneyType::Gem), 5);  // no factors on gems
  EXPECT_EQ(GameData::CurrentLevelXp(), 30);         // nor experience
  EXPECT_EQ(moneyDisplay.seen.size(), 1u);
}

TEST_F(MoneyManagerTest, IncomeIsLostWithNoDisplayAndACostableNeverSubscribedPaysNothing) {
  Sellable(10, MoneyType::Money).Push(true);
  world.RunFor(0.1);
  EXPECT_EQ(GameData::GetMoney(MoneyType::Money), 0);

  Display(MoneyType::Money);
  // Pulled directly instead of through Sellable, so nobody listens to its AddMoney even though a
  // display is now present.
  Ore& unsubscribed = *Utilities::ObjectPool::PullOrCreate(oreTemplate);
  unsubscribed.SetCost(10);
  unsubscribed.Push(true);
  EXPECT_EQ(GameData::GetMoney(MoneyType::Money), 0);
  EXPECT_EQ(GameData::CurrentLevelXp(), 0);
}

TEST_F(MoneyManagerTest, ACostableOutlivingItsManagerIsSoldWithoutEffect) {
  Display(MoneyType::Money);
  Ore& ore = Sellable(10, MoneyType::Money);
  world.Engine().Destroy(manager.Object());
  // The step comes before the sale so that the manager is gone by then, while the piece still
  // exists; its sale must neither reach the destroyed manager nor earn anything.
  world.Step();
  ore.Push(true);
  EXPECT_EQ(GameData::GetMoney(MoneyType::Money), 0);
}

// ---- designer data ------------------------------------------------------------------------

class AssetsFolder : public testing_support::AssetsFolder {
 public:
  // Provides a file for both settings types registered in Load, since the scene's references can
  // name either of them.
  AssetsFolder() : testing_support::AssetsFolder("money") {
    Write("settings/Physics.json", R"({"layers": ["Default"], "collisions": [], "tags": []})");
    Write("settings/TestBoosters.json", "{}");
    Write("settings/MoneyManagerTestSilent.json", "{}");
  }

  // The lines of the load's DataError; none when it loaded.
  std::vector<std::string> Load(platform::Engine& engine, const std::string& managerFields) {
    // The given fields are placed right after the manager's type and a comma, so they must be at
    // least one JSON member, without a trailing comma. View carries a bonus view and Plain carries
    // nothing, giving one good and one bad target.
    Write("scene.json", R"({"objects": [{"name": "Manager", "components": [{"type": "MoneyManager", )" + managerFields +
                            R"(}]}, {"name": "View", "components": [{"type": "TestBonusView"}]},
                              {"name": "Plain"}]})");
    platform::Registry registry;
    registry.AddComponent<MoneyManager>();
    registry.AddComponent<BonusView>();
    registry.AddSettings<Boosters>();
    registry.AddSettings<Silent>();
    // Catches DataError alone; any other exception passes through and fails the test.
    try {
      platform::DesignerData::Load(engine, registry, Path(), "assets");
    } catch (const platform::DataError& e) {
      return e.Lines();
    }
    return {};
  }
};

// In the first block both references lead to something that exists, but neither target has the
// event the manager needs. Both faults must be reported by the same load, in whichever order.
TEST(MoneyManagerData, ReferencesMustAnnounceTheirFactors) {
  {
    TestWorld world;
    AssetsFolder folder;
    EXPECT_THAT(folder.Load(world.Engine(), R"("boostersSettings": "@MoneyManagerTestSilent", "bonusView": "/Plain")"),
                ::testing::UnorderedElementsAre(::testing::HasSubstr("boostersSettings: this settings asset announces"),
                                                ::testing::HasSubstr("bonusView: no component of this object")));
  }
  {
    TestWorld world;
    AssetsFolder folder;
    ASSERT_THAT(folder.Load(world.Engine(), R"("boostersSettings": "@TestBoosters", "bonusView": "/View")"),
                ::testing::IsEmpty());
    world.Step();
    auto* manager = world.Engine().GetScene().FindObjectOfType<MoneyManager>();
    auto* view = world.Engine().GetScene().FindObjectOfType<BonusView>();
    ASSERT_NE(manager, nullptr);
    // Raised on the view found in the scene, so the new factor proves that the loaded reference
    // was not merely accepted but also subscribed to.
    view->event.Raise(Bonus(BonusType::Money, 4), true);
    EXPECT_EQ(manager->BonusIncomeMultiplier(), 4);
  }
}

}  // namespace

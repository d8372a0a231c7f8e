// Which smelter melts which ore type, the forced melt when a type runs out, and the paces the
// controller hands on.
#include "transport/SmeltersController.h"

#include "core/GameData.h"
#include "progression/UpgradeSettings.h"
#include "progression/UpgradeTypeListItem.h"
#include "transport/SmeltersWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Game::Smelters::SmeltersController;
using smelters_test::Piece;
using smelters_test::SmelterParts;
using PieceTypes = SmeltersController::PieceTypes;

class SmeltersControllerTest : public ::testing::Test, public smelters_test::SmeltersWorld {
 protected:
  // Three smelters and their controller; the game starts with the second screen bought or not.
  void Build(bool unlocked, smelters_test::SmelterRows rows = {.barMeltTime = 2, .oreAmount = 5, .barCost = 3},
             int spawningTypes = 4) {
    GameData::SetUpgradeLevel("SmeltersUnlock", unlocked ? 1 : 0);
    pieces_test::Data data = smelters_test::FourOreTypes();
    data.maxPieceTypesSpawn = spawningTypes;
    Load(rows, data);
    if (testing::Test::HasFatalFailure()) return;
    for (int i = 0; i < 3; ++i) smelters.push_back(MakeSmelter("Smelter " + std::to_string(i + 1), 2.0f * i));
    platform::SceneObject& object = Engine().CreateObject("Smelters");
    object.SetActive(false);
    controller = &object.AddComponent<SmeltersController>();
    auto& store = platform::SettingsStore::Of(Engine());
    boosters = store.Find<testing_support::FakeBoosters>();
    controller->SetReferences({smelters[0].smelter, smelters[1].smelter, smelters[2].smelter}, &Pieces(),
                              &store.Get<Settings::UI::Tabs::UpgradeSettings>(), boosters);
    object.SetActive(true);
    world.Step();  // the spawner announces its types and drops its first ball
  }

  PieceTypes Types() { return Pieces().ActivePieceTypes(); }
  int IdAt(std::size_t i) { return Types().at(i)->TypeID(); }
  void Unlock() {
    GameData::SetUpgradeLevel("SmeltersUnlock", 1);
    platform::SettingsStore::Of(Engine())
        .Get<Settings::UI::Tabs::UpgradeSettings>()
        .GetUpgradeListItem(UI::ListItems::UpgradeType::SmeltersUnlock)
        .LevelIncreased()
        .Raise();
  }
  std::vector<int> TypesOf(int smelter) const { return smelters.at(smelter).smelter->AllowedPieceTypeIDs(); }
  const SmelterParts* OwnerOf(int type) const {
    for (const SmelterParts& p : smelters)
      if (p.smelter->HasTypeID(type)) return &p;
    return nullptr;
  }

  std::vector<SmelterParts> smelters;
  SmeltersController* controller = nullptr;
  testing_support::FakeBoosters* boosters = nullptr;
};

TEST_F(SmeltersControllerTest, WithTheUnlockBoughtTheFirstThreeOfFourTypesGetOneSmelterEachAndTheFourthNone) {
  Build(true);
  ASSERT_EQ(Types().size(), 4u);
  EXPECT_EQ(TypesOf(0), std::vector<int>{IdAt(0)});
  EXPECT_EQ(TypesOf(1), std::vector<int>{IdAt(1)});
  EXPECT_EQ(TypesOf(2), std::vector<int>{IdAt(2)});

  Pieces().ActivePieceTypesChange.Raise(Types());  // the same types again change nothing
  EXPECT_EQ(TypesOf(0), std::vector<int>{IdAt(0)});
  EXPECT_EQ(TypesOf(2), std::vector<int>{IdAt(2)});
}

TEST_F(SmeltersControllerTest, BeforeTheUnlockTypesAreRememberedAndTheUnlockHandsOutThoseStillSpawningOrInPlay) {
  Build(false, {.barMeltTime = 2, .oreAmount = 5, .barCost = 3}, 2);
  const PieceTypes spawning = Types();
  ASSERT_EQ(spawning.size(), 2u);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(TypesOf(i).empty());

  // Two other types spawned earlier; none of their pieces is left.
  PieceTypes others;
  for (const auto& item :
       platform::SettingsStore::Of(Engine()).Get<Settings::UI::Tabs::UpgradeSettings>().PiecesUpgrades())
    if (auto* type = dynamic_cast<SmeltersController::PieceListItem*>(item.get());
        type && std::find(spawning.begin(), spawning.end(), type) == spawning.end())
      others.push_back(type);
  ASSERT_EQ(others.size(), 2u);
  Pieces().ActivePieceTypesChange.Raise(others);
  Pieces().ActivePieceTypesChange.Raise(spawning);
  EXPECT_EQ(controller->ActiveTypes().size(), 4u);  // each once, never forgotten
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(TypesOf(i).empty());

  Unlock();
  EXPECT_EQ(TypesOf(0), std::vector<int>{spawning[0]->TypeID()});
  EXPECT_EQ(TypesOf(1), std::vector<int>{spawning[1]->TypeID()});
  EXPECT_TRUE(TypesOf(2).empty());
}

TEST_F(SmeltersControllerTest, TheLastPieceInPlayOfATypeNoLongerSpawningForcesAFullValueMeltAndIsNotCounted) {
  Build(true);
  const int type = Pieces().CurrentActivePieces().at(0)->TypeID();
  std::vector<Piece*> counted = Counted(type);
  ASSERT_EQ(counted.size(), 1u);
  const SmelterParts* parts = OwnerOf(type);
  ASSERT_NE(parts, nullptr);
  PieceTypes others = Types();
  std::erase_if(others, [&](const auto* t) { return t->TypeID() == type; });
  Pieces().ActivePieceTypesChange.Raise(others);

  Drop(*parts, Ore(type, 40));
  Drop(*parts, Ore(type, 40));  // 2 of 5, and one piece of the type still in play
  EXPECT_FALSE(parts->smelter->IsMelting());
  Drop(*parts, *counted[0]);
  EXPECT_TRUE(parts->smelter->IsMelting());
  EXPECT_EQ(parts->smelter->PiecesInSmelterAmount(), 2);
  EXPECT_FALSE(parts->smelter->HasTypeID(type));

  ASSERT_TRUE(world.RunUntil([&] { return !Bars().empty(); }, 5));
  EXPECT_FLOAT_EQ(Bars().at(0)->Cost(), 120);
}

// A type still spawning may run out of pieces in play for a moment; its smelter keeps it, or its
// next pieces would pile up in a buffer asking for another type.
TEST_F(SmeltersControllerTest, TheLastPieceInPlayOfATypeStillSpawningLeavesItsSmelterAsItWas) {
  Build(true);
  const int type = Pieces().CurrentActivePieces().at(0)->TypeID();
  std::vector<Piece*> counted = Counted(type);
  ASSERT_EQ(counted.size(), 1u);
  const SmelterParts* parts = OwnerOf(type);
  ASSERT_NE(parts, nullptr);

  Drop(*parts, *counted[0]);
  EXPECT_FALSE(parts->smelter->IsMelting());
  EXPECT_EQ(parts->smelter->PiecesInSmelterAmount(), 1);
  EXPECT_TRUE(parts->smelter->HasTypeID(type));
}

// A type may stop spawning with no piece of it left in play: no last piece will end it, so the
// change itself takes it from its smelter, which then asks its buffer for the type it gets next.
TEST_F(SmeltersControllerTest, ATypeThatStopsSpawningWithNoPieceInPlayLeavesItsSmelterForTheNextType) {
  Build(true);
  const PieceTypes all = Types();
  const int spawned = Pieces().CurrentActivePieces().at(0)->TypeID();
  std::size_t owner = smelters.size();
  for (std::size_t i = 0; i < smelters.size() && owner == smelters.size(); ++i)
    if (!TypesOf(static_cast<int>(i)).empty() && TypesOf(static_cast<int>(i)).front() != spawned) owner = i;
  ASSERT_LT(owner, smelters.size());
  const int spent = TypesOf(static_cast<int>(owner)).front();
  ASSERT_EQ(Pieces().CountPieces(spent), 0);
  PieceTypes next = all;
  std::erase_if(next, [&](const auto* t) { return t->TypeID() == spent; });

  Pieces().ActivePieceTypesChange.Raise(next);
  EXPECT_FALSE(smelters[owner].smelter->HasTypeID(spent));
  EXPECT_FALSE(smelters[owner].smelter->IsMelting()) << "an empty batch makes no bar";
  EXPECT_EQ(TypesOf(static_cast<int>(owner)), std::vector<int>{all[3]->TypeID()}) << "it takes the unowned type";
}

TEST_F(SmeltersControllerTest, ANewTypeGoesToASmelterHoldingNoneOfTheReportedTypesEvenOneStillMelting) {
  Build(true, {.barMeltTime = 5, .oreAmount = 1, .barCost = 1});
  const PieceTypes all = Types();
  const int first = all[0]->TypeID();
  Drop(smelters[0], Ore(first, 40));
  ASSERT_TRUE(smelters[0].smelter->IsMelting());

  // The first type stops spawning, its smelter still melts it, and a new type is reported with
  // the two others.
  Pieces().ActivePieceTypesChange.Raise(PieceTypes{all[3], all[1], all[2]});
  EXPECT_EQ(TypesOf(0), (std::vector<int>{first, all[3]->TypeID()}));
  EXPECT_TRUE(smelters[0].smelter->IsMelting());
  EXPECT_EQ(smelters[0].smelter->CurrentTypeID(), first);
}

TEST_F(SmeltersControllerTest, TheSpeedBoosterAndTheBoostMeterPaceEveryMeltAndIncomeBoostersDoNot) {
  Build(true);
  ASSERT_NE(boosters, nullptr);
  const auto pace = [&](int i) { return smelters.at(i).smelter->CombinedMeltMultiplier(); };
  boosters->event.Raise(Game::BoosterType::GameSpeed, 2, 30, true);
  controller->OnMultiplierChange(1.5f);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(pace(i), 3);
  boosters->event.Raise(Game::BoosterType::MultiplierIncome, 5, 30, true);
  EXPECT_FLOAT_EQ(pace(1), 3);
  boosters->event.Raise(Game::BoosterType::GameSpeed, 2, 30, false);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(pace(i), 1.5f);

  // Switched off, it hears nothing more.
  controller->Object().SetActive(false);
  boosters->event.Raise(Game::BoosterType::GameSpeed, 4, 30, true);
  EXPECT_FLOAT_EQ(pace(0), 1.5f);
}

}  // namespace

// The levels table and the level row: the generator, the interpolating lookup and its clamps,
// load-time checks, the experience bar, and the level-up sequence through the earnings dialog.
#include "core/GameData.h"
#include "core/Preloader.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/EarningsDialog.h"
#include "progression/InGameTimeTracker.h"
#include "progression/Level.h"
#include "progression/LevelRow.h"
#include "progression/LevelsSettings.h"
#include "support/DesignerDataHelpers.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using Game::Level;
using Game::LevelsSettings;
using testing_support::TestWorld;
using UI::ListItems::DeltaType;

// Gathers the column in table order, so a whole generated table can be compared at once and a
// mismatch prints all its values.
std::vector<float> Thresholds(const std::vector<Level>& rows) {
  std::vector<float> out;
  for (const Level& row : rows) out.push_back(row.EarnedMoneyToUnclock());
  return out;
}

TEST(LevelsSettings, TheGeneratorGrowsThresholdsAndRewardsFromLevelOne) {
  struct Case {
    DeltaType type;
    float delta;
    std::vector<float> thresholds;
  };
  // A multiplicative delta multiplies the previous row: 100, 200, 400, 800. An additive one adds
  // that share of the starting value each time: 0.5 * 100 = 50, giving 100, 150, 200, 250.
  for (const Case& c : {Case{DeltaType::Multiplicative, 2, {100, 200, 400, 800}},
                        Case{DeltaType::Additive, 0.5f, {100, 150, 200, 250}}}) {
    LevelsSettings settings;
    // A leftover row numbered 7 is there to show that generating replaces the table and does not
    // append to it.
    settings.SetLevels({Level(7, 1, 1)});
    settings.maxLevel = 4;
    settings.defaultMoneyToUnlock = 100;
    settings.deltaMoneyToUnlock = c.delta;
    settings.moneyToUnlockDeltaType = c.type;
    settings.defaultRewardedMoney = 10;
    settings.deltaRewardedMoney = c.delta;
    settings.rewardedMoneyDeltaType = c.type;
    settings.GenerateSettings();
    ASSERT_EQ(settings.Levels().size(), 4u);
    EXPECT_EQ(Thresholds(settings.Levels()), c.thresholds);
    EXPECT_EQ(settings.Levels().front().LevelNumber(), 1);
    EXPECT_EQ(settings.Levels().back().LevelNumber(), 4);
    // Rewards start at 10, a tenth of the first threshold, and grow by the same rule, so the ratio
    // holds in the last row: 80 to 800 and 25 to 250.
    EXPECT_FLOAT_EQ(settings.Levels()[3].RewardedMoney(), c.thresholds[3] / 10);
  }
}

TEST(LevelsSettings, LevelsBetweenRowsAreInterpolatedAndOutsideTheTableClamped) {
  TestWorld world;
  LevelsSettings settings;
  settings.SetLevels({Level(1, 100, 10), Level(10, 1000, 100)});
  struct Case {
    int level;
    Level expected;
  };
  // Level 4 lies (4 - 1) / (10 - 1) = 1/3 of the way between the rows, so it needs 100 + 900 / 3 =
  // 400 and pays 10 + 90 / 3 = 40. An interpolated row carries the number asked for, while a
  // clamped one keeps the number of the end row: 25 comes back as 10, and 0 as 1.
  for (const Case& c : {Case{1, Level(1, 100, 10)}, Case{4, Level(4, 400, 40)}, Case{10, Level(10, 1000, 100)},
                        Case{25, Level(10, 1000, 100)}, Case{0, Level(1, 100, 10)}}) {
    const Level row = settings.GetLevel(c.level);
    EXPECT_EQ(row.LevelNumber(), c.expected.LevelNumber()) << "level " << c.level;
    EXPECT_FLOAT_EQ(row.EarnedMoneyToUnclock(), c.expected.EarnedMoneyToUnclock()) << "level " << c.level;
    EXPECT_FLOAT_EQ(row.RewardedMoney(), c.expected.RewardedMoney()) << "level " << c.level;
  }
  // The current level follows the store, also after the cache held another level.
  EXPECT_EQ(settings.GetCurrentLevel().LevelNumber(), 1);
  // The settings object is not told about the change, so the next lookup has to notice that the
  // stored level differs from the one it returned before.
  GameData::SetLevel(4);
  EXPECT_FLOAT_EQ(settings.GetCurrentLevel().EarnedMoneyToUnclock(), 400);
  GameData::SetLevel(40);
  EXPECT_EQ(settings.GetCurrentLevel().LevelNumber(), 10) << "beyond the table: the last row";
}

TEST(LevelsSettings, ATableThatCannotBePlayedIsRefusedAtLoad) {
  platform::Registry registry;
  registry.AddSettings<LevelsSettings>();
  struct Case {
    const char* levels;
    const char* problem;
  };
  // The expected text is the path of the offending value, with rows counted from 0. A repeated
  // level number is blamed on the later row, hence index 1 in the second case; interpolation needs
  // distinct numbers, or the distance between two rows would be zero.
  for (const Case& c : {
           Case{"[]", "levels"},
           Case{R"([{"levelNumber": 2, "earnedMoneyToUnclock": 1, "rewardedMoney": 1},
                    {"levelNumber": 2, "earnedMoneyToUnclock": 2, "rewardedMoney": 1}])",
                "levels/1/levelNumber"},
           Case{R"([{"levelNumber": 1, "earnedMoneyToUnclock": -5, "rewardedMoney": 1}])",
                "levels/0/earnedMoneyToUnclock"},
           Case{R"([{"levelNumber": 1, "earnedMoneyToUnclock": 5, "rewardedMoney": -1}])", "levels/0/rewardedMoney"},
       }) {
    std::vector<std::string> errors;
    testing_support::ReadRecord<LevelsSettings>(registry, std::string(R"({"levels": )") + c.levels + "}", &errors);
    ASSERT_EQ(errors.size(), 1u) << c.levels;
    EXPECT_THAT(errors[0], testing::HasSubstr(c.problem));
  }
  std::vector<std::string> errors;
  // A threshold and a reward of zero are the lowest values accepted, and a single row is enough
  // for a table.
  testing_support::ReadRecord<LevelsSettings>(
      registry, R"({"levels": [{"levelNumber": 1, "earnedMoneyToUnclock": 0, "rewardedMoney": 0}]})", &errors);
  // The message is only evaluated when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST(LevelRow, TheBarFillsWithExperienceAndNeverOverflows) {
  // The last entry has a threshold of 0 and must give a full bar without dividing by it.
  // Experience past the threshold stops at 1, so 250 of 100 is not 2.5.
  for (const auto& [experience, threshold, fill] :
       {std::tuple{0.0, 100.0f, 0.0f}, std::tuple{25.0, 100.0f, 0.25f}, std::tuple{100.0, 100.0f, 1.0f},
        std::tuple{250.0, 100.0f, 1.0f}, std::tuple{5.0, 0.0f, 1.0f}})
    EXPECT_FLOAT_EQ(UI::LevelRow::BarFill(experience, threshold), fill) << experience << " of " << threshold;
}

// A level row, its dialog and a table of rows (1, 100, 50) and (2, 300, 90).
class LevelRowTest : public ::testing::Test {
 protected:
  // The scene is built in code, the dialog before the row because the row is handed a pointer to
  // it. All parts belong to the engine; the fixture keeps only those the tests read or press.
  LevelRowTest() {
    settings.SetLevels({Level(1, 100, 50), Level(2, 300, 90)});
    platform::Engine& engine = world.Engine();
    platform::SceneObject& dialogObject = engine.CreateObject("Earnings Dialog");
    caption = &engine.CreateObject("Caption", &dialogObject).AddComponent<platform::ui::Text>();
    amount = &engine.CreateObject("Amount", &dialogObject).AddComponent<platform::ui::Text>();
    auto* label = &engine.CreateObject("Label", &dialogObject).AddComponent<platform::ui::Text>();
    auto* inner = &engine.CreateObject("Panel", &dialogObject).AddComponent<platform::ui::Image>();
    plain = &engine.CreateObject("Collect", &dialogObject).AddComponent<platform::ui::Button>();
    auto* video = &engine.CreateObject("Video", &dialogObject).AddComponent<platform::ui::Button>();
    dialog = &dialogObject.AddComponent<UI::EarningsDialog>();
    // Two optional parts are passed as null, so these tests also run the dialog without them.
    dialog->SetParts(caption, amount, nullptr, label, inner, plain, video, nullptr);

    platform::SceneObject& rowObject = engine.CreateObject("Level Row");
    platform::SceneObject& outerObject = engine.CreateObject("Bar", &rowObject);
    // The bar's width is what the fill travels, so the positions expected in the tests all derive
    // from this 120.
    platform::ui::RectTransform::Require(outerObject).SetSizeDelta({120, 14});
    auto* outer = &outerObject.AddComponent<platform::ui::Image>();
    platform::SceneObject& innerObject = engine.CreateObject("Fill", &outerObject);
    platform::ui::RectTransform& fillRect = platform::ui::RectTransform::Require(innerObject);
    // Anchored to both corners with no size of its own, the fill is as wide as the bar. It shows
    // progress by sliding and not by shrinking.
    fillRect.SetAnchors({0, 0}, {1, 1});
    fillRect.SetSizeDelta({0, 0});
    fill = &fillRect;
    auto* fillImage = &innerObject.AddComponent<platform::ui::Image>();
    levelText = &engine.CreateObject("Number", &rowObject).AddComponent<platform::ui::Text>();
    button = &engine.CreateObject("Level Up", &rowObject).AddComponent<platform::ui::Button>();
    row = &rowObject.AddComponent<UI::LevelRow>();
    row->SetParts(fillImage, outer, dialog, levelText, button);
    // The row gets a pointer to the fixture's table, which therefore has to stay in place as long
    // as the row uses it.
    row->SetSettings(&settings, nullptr);
    // Both subscriptions are made before the first frame, so an announcement or level change
    // during start-up would be recorded too.
    row->LevelUpAvailable.Subscribe([this] { ++available; });
    GameData::LevelChanged().Subscribe([this](int level) { levelsChanged.push_back(level); });
    world.Step();
    // Raised after the first frame, so every test begins with the row already running and the logo
    // out of the way.
    Game::Preloader::LogoHided().Raise();
  }
  // Earning ordinary money raises the balance and the level experience together; the tests have no
  // separate way to add experience.
  void Earn(float money) { GameData::IncreaseMoney(money, MoneyType::Money); }

  TestWorld world;
  LevelsSettings settings;
  platform::ui::Text* caption = nullptr;
  platform::ui::Text* amount = nullptr;
  platform::ui::Button* plain = nullptr;
  UI::EarningsDialog* dialog = nullptr;
  platform::ui::RectTransform* fill = nullptr;
  platform::ui::Text* levelText = nullptr;
  platform::ui::Button* button = nullptr;
  UI::LevelRow* row = nullptr;
  int available = 0;
  std::vector<int> levelsChanged;
};

TEST_F(LevelRowTest, TheButtonLightsWhenTheExperienceReachesTheThresholdExactly) {
  EXPECT_EQ(levelText->GetText(), "1");
  EXPECT_FALSE(button->Interactable());
  EXPECT_FLOAT_EQ(fill->AnchoredPosition().x, -120) << "an empty bar sits one width to the left";
  Earn(60);
  // The position is -120 * (1 - fill), so 60 of 100 gives -120 * 0.4 = -48.
  EXPECT_FLOAT_EQ(fill->AnchoredPosition().x, -48);
  GameData::IncreaseMoney(500, MoneyType::Gem);
  EXPECT_FLOAT_EQ(fill->AnchoredPosition().x, -48) << "gems are no experience";
  EXPECT_FALSE(button->Interactable());
  // This brings the experience to 99.5. The halves are exact in floating point, so the next 0.5
  // lands on 100 precisely and the check really tests equality.
  Earn(39.5f);
  EXPECT_FALSE(button->Interactable());
  Earn(0.5f);
  EXPECT_TRUE(button->Interactable()) << "experience equal to the threshold is enough";
  EXPECT_TRUE(row->IsLevelButtonActive());
  // The button lights at once, but the announcement follows only after LevelUpAvailableDelay.
  EXPECT_EQ(available, 0);
  world.RunFor(UI::LevelRow::LevelUpAvailableDelay + 0.05);
  EXPECT_EQ(available, 1);
  Earn(500);
  world.RunFor(0.5);
  EXPECT_EQ(available, 1) << "announced once while it stays lit";
  EXPECT_FLOAT_EQ(fill->AnchoredPosition().x, 0) << "a full bar, never more";
}

TEST_F(LevelRowTest, CollectingTheRewardRaisesTheLevelOnceWhenTheDialogHides) {
  // 50 more than the threshold, to see later what becomes of the surplus.
  Earn(150);
  ASSERT_TRUE(button->Interactable());
  button->OnClick().Raise();
  // The click puts the button out immediately, so the same reward cannot be claimed again while
  // the dialog is open.
  EXPECT_FALSE(button->Interactable());
  ASSERT_TRUE(dialog->IsShowed());
  EXPECT_FLOAT_EQ(dialog->EarnedMoney(), 50);
  EXPECT_EQ(amount->GetText(), "+50");
  EXPECT_TRUE(levelsChanged.empty()) << "the level waits for the dialog";
  EXPECT_EQ(GameData::CurrentLevel(), 1);

  row->SimulateClick();  // not lit: nothing
  world.RunFor(0.5);
  dialog->SimulateClick(false);
  EXPECT_FALSE(dialog->IsShowed());
  // A single entry proves that the level rose once, although a second click came in while the
  // dialog was showing.
  EXPECT_EQ(levelsChanged, std::vector<int>{2});
  EXPECT_EQ(GameData::CurrentLevel(), 2);
  // The surplus of 50 is not carried over; each level starts from zero experience.
  EXPECT_EQ(GameData::CurrentLevelXp(), 0);
  // 150 earned plus the reward of 50. Had the reward counted as experience, the new level would
  // have begun at 50 and the bar would not be empty.
  EXPECT_DOUBLE_EQ(GameData::GetMoneyPrecise(MoneyType::Money), 200) << "the reward, not counted as experience";
  EXPECT_EQ(levelText->GetText(), "2");
  EXPECT_FLOAT_EQ(row->CurrentLevel().EarnedMoneyToUnclock(), 300);
  EXPECT_FLOAT_EQ(fill->AnchoredPosition().x, -120);
  EXPECT_FALSE(button->Interactable());

  // Beyond the table the last row is used and shown.
  Earn(300);
  row->SimulateClick();
  dialog->SimulateClick(false);
  // The stored level keeps rising past the end of the table, while the text takes its number from
  // the row in use and stays at 2.
  EXPECT_EQ(GameData::CurrentLevel(), 3);
  EXPECT_EQ(levelText->GetText(), "2");
  EXPECT_EQ(levelsChanged, (std::vector<int>{2, 3}));
}

TEST_F(LevelRowTest, WhileAnotherAmountIsShowingTheButtonWaitsAndKeepsTheReward) {
  // The dialog is occupied by an amount that has nothing to do with levels.
  dialog->Show("离线收益", 700);
  Earn(150);
  ASSERT_TRUE(row->IsLevelButtonActive());
  row->SimulateClick();
  // The click is ignored and not queued: the button stays lit, and the player has to press it
  // again once the dialog is free.
  EXPECT_TRUE(row->IsLevelButtonActive()) << "the reward would have been dropped";
  dialog->SimulateClick(false);
  EXPECT_EQ(GameData::CurrentLevel(), 1) << "the other amount's collect raises no level";
  row->SimulateClick();
  ASSERT_TRUE(dialog->IsShowed());
  // The second click shows the level's own reward of 50 and nothing of the 700 shown before.
  EXPECT_FLOAT_EQ(dialog->EarnedMoney(), 50);
}

// The balancing clock: whole seconds, hours of the day, and the days in front from one day on.
TEST(InGameTimeTracker, PlayTimeReadsAsHoursMinutesAndSecondsWithTheDaysInFront) {
  // Fractions are cut off, so 59.9 still reads as 59 seconds. 3723 is 3600 + 2 * 60 + 3, and 90061
  // is one day of 86400 plus 3661, which puts "1." in front of 01:01:01.
  for (const auto& [seconds, text] : {std::pair{59.9, "00:00:59"}, std::pair{3723.0, "01:02:03"},
                                      std::pair{86399.0, "23:59:59"}, std::pair{90061.0, "1.01:01:01"}})
    EXPECT_EQ(UI::InGameTimeTracker::FormatInGameTime(seconds), text);
  // The real-time clock shows the hour of the day only: 25 hours wrap to 01 and no day is put in
  // front, unlike the in-game format.
  EXPECT_EQ(UI::InGameTimeTracker::FormatRealTime(std::chrono::hours(25) + std::chrono::seconds(7)), "01:00:07");
}

}  // namespace

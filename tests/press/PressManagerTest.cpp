// The press manager, the variants settings and the press scaler, loaded from designer data:
// a press template with a head 2 x 1 at local y 4 over an anvil 3 x 1 at local y -1, and a
// manager that places it under "World" (at y 2).
#include "core/GameData.h"
#include "platform/SceneObject.h"
#include "press/PressTestData.h"
#include "runtime/SceneObjectUtils.h"
#include "support/IncomeFactorDoubles.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Game::BoosterType;
using Game::Press::PressController;
using Game::Press::PressManager;
using Settings::UI::Tabs::PressVariationsSettings;
using testing_support::AssetsFolder;
using testing_support::LogCapture;
using testing_support::TestWorld;
using UI::ListItems::Upgrades::Piece::Press::PressTypeListItem;
using UI::ListItems::Upgrades::Piece::Press::PressUpgradeType;

// Length of one world step in seconds, used to bound how far the head may still be from its stop
// when a strike is announced.
constexpr float Frame = TestWorld::FrameTime;

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The manager finds its partners by scene path, so the names here and in its references have to
// match. World lies at y 2 and not at the origin, so a press placed with the wrong parent or in
// the wrong space shows up in the heights.
constexpr const char* SceneJson = R"({"objects": [
  {"name": "Camera", "components": [
     {"type": "Camera", "backgroundColor": "#000000"},
     {"type": "BgFlashMaker", "flashColor": "#ffffff", "flashAppearTime": 0.05, "flashDisappearTime": 0.1}]},
  {"name": "Bonus", "components": [{"type": "TestBonusView"}]},
  {"name": "World", "position": [0, 2, 0]},
  {"name": "Press Manager", "components": [{"type": "PressManager", "world": "/World", "bgFlashMaker": "/Camera",
     "bonusView": "/Bonus", "pressVariationsSettings": "@PressVariationsSettings"}]}
]})";

// The press template; `parts` and `scaler` replace its press parts and scalable parts.
std::string TemplateJson(
    const std::string& parts = R"({"part": "./Head", "moveTarget": "./Anvil", "moveDirection": "Down"})",
    const std::string& scaler = R"({"press": "./Head", "min": {"xScale": 1}, "max": {"xScale": 2}},
      {"press": "./Head/Plate", "needToChangePos": true, "min": {"pos": [0, 0], "xScale": 1},
       "max": {"pos": [4, 2], "xScale": 2}})") {
  // The press root's own y of 0.5 adds to World's 2: the press stands at y 2.5 and its head rests
  // at 2.5 + 4 = 6.5. `parts` and `scaler` go inside JSON arrays, so several entries need commas
  // between them.
  return R"({"templates": [{"name": "Press", "position": [0, 0.5, 0], "components": [
    {"type": "PressController", "boostersSettings": "@TestBoosters", "pressParts": [)" +
         parts + R"(]},
    {"type": "PressScaler", "pressVariationsSettings": "@PressVariationsSettings", "pressParts": [)" +
         scaler +
         R"(]}],
   "children": [
    {"name": "Head", "position": [0, 4, 0], "components": [
       {"type": "SpriteRenderer"}, {"type": "BoxCollider", "size": [2, 1, 1]},
       {"type": "PhysicsBody", "bodyType": "Kinematic"}, {"type": "CollisionEvent"}],
     "children": [{"name": "Plate", "position": [0, 0, 0.5], "components": [{"type": "SpriteRenderer"}]}]},
    {"name": "Anvil", "position": [0, -1, 0], "components": [{"type": "BoxCollider", "size": [3, 1, 1]}]}]}]})";
}

// Strength 7 in the first variant, 9 in the second; the width table's rows are levels 0 to 2.
std::vector<press_test::Variant> TwoVariants() {
  press_test::Variant first;
  // JSON text, quotes included: a reference to the template named Press. A test that wants no
  // press puts null here instead.
  first.press = R"("#Press")";
  first.upgrades = press_test::Upgrade("PressSpeedUp", 1) + "," + press_test::Upgrade("PressSpeedDown", 2) + "," +
                   press_test::Upgrade("PressStrength", 7) + R"(, {"upgradeType": "PressWidth", "upgrades": [
      {"level": 0, "priceOfLevelUp": 10, "value": 0.5}, {"level": 1, "priceOfLevelUp": 10, "value": 1.5},
      {"level": 2, "priceOfLevelUp": 0, "value": 3}]})";
  // Starts as a copy, so both variants share the press template and differ only in their upgrades.
  // The second lists strength first, so a lookup that relied on position instead of type would
  // give a wrong value.
  press_test::Variant second = first;
  second.upgrades = press_test::Upgrade("PressStrength", 9) + "," + press_test::Upgrade("PressSpeedDown", 2) + "," +
                    press_test::Upgrade("PressSpeedUp", 1) + "," + press_test::Upgrade("PressWidth", 1);
  return {first, second};
}

// Loads a folder with the real physics layers and tags, the boosters stand-in, the variants,
// the press template and the scene.
std::vector<std::string> LoadPress(platform::Engine& engine, const std::string& settings,
                                   const std::string& templates = TemplateJson(),
                                   const std::string& scene = SceneJson) {
  // Returns the loader's error lines, empty when all went well. All files are written before Load
  // reads the folder.
  AssetsFolder folder("press");
  folder.Write("settings/Physics.json", ReadText(OREWORKS_SOURCE_DIR "/assets/settings/Physics.json"));
  folder.Write("settings/PressVariationsSettings.json", settings);
  // The template refers to this file as "@TestBoosters", so the name must stay the same in both
  // places.
  folder.Write("settings/TestBoosters.json", "{}");
  std::filesystem::create_directories(folder.Path() / "templates");
  folder.Write("templates/Press.json", templates);
  folder.Write("scene.json", scene);
  return press_test::Load(engine, folder);
}

// Looks at root objects only and returns the first with that name, or null when there is none.
platform::SceneObject* FindRoot(platform::Engine& engine, const std::string& name) {
  for (std::size_t i = 0; i < engine.GetScene().RootCount(); ++i)
    if (engine.GetScene().Root(i).Name() == name) return &engine.GetScene().Root(i);
  return nullptr;
}

class PressManagerTest : public ::testing::Test {
 protected:
  TestWorld world;
  std::vector<float> crushes;

  void Load(const std::vector<press_test::Variant>& variants = TwoVariants(),
            const std::string& templates = TemplateJson()) {
    // gtest's fatal asserts need a function that returns void, and on failure they leave this
    // helper only, before the subscription is made.
    ASSERT_THAT(LoadPress(world.Engine(), press_test::VariationsSettingsJson(variants), templates), testing::IsEmpty());
    Manager().PressCrush.Subscribe([this](float force) { crushes.push_back(force); });
  }
  // Looked up on each call, so it works only after Load. Press, Multiplier and Head build on it
  // and also need a press to exist; the test without a template keeps to Manager alone.
  PressManager& Manager() { return *world.Engine().GetScene().FindObjectOfType<PressManager>(); }
  PressController& Press() { return *Manager().CurrentPress(); }
  const PressVariationsSettings& Settings() {
    return platform::SettingsStore::Of(world.Engine()).Get<PressVariationsSettings>();
  }
  float Multiplier() { return Press().Multiplier().Value(); }
  platform::SceneObject& Head() { return *Press().Object().FindChild("Head"); }
};

TEST_F(PressManagerTest, TakesTheActiveVariantsPressPlacesItInTheWorldAndRelaysItsStrikes) {
  Load();
  ASSERT_NE(Manager().CurrentPress(), nullptr);
  platform::SceneObject& press = Press().Object();
  EXPECT_FALSE(Utilities::SceneObjectUtils::IsTemplate(press));
  EXPECT_EQ(press.Parent(), FindRoot(world.Engine(), "World"));
  EXPECT_EQ(press.GetTransform().LocalPosition(), (platform::Vector3{0, 0.5f, 0}));
  // The press works with the very variation object the settings hold, not with a copy of equal
  // content.
  EXPECT_EQ(Press().PressSettings(), Settings().CurrentPressVariation());
  EXPECT_EQ(Press().SpeedMultiplier(), 1) << "no boost meter: the press runs at factor 1";

  // World's 2 plus the template root's 0.5 give 2.5; the head rests 4 above that.
  EXPECT_EQ(Head().GetTransform().Position().y, 2.5f + 4);
  ASSERT_TRUE(world.RunUntil([&] { return crushes.size() == 2; }, 10));
  EXPECT_THAT(crushes, testing::ElementsAre(7, 7));
  // A kinematic head may still be a physics step (under a frame's travel) short of it.
  EXPECT_NEAR(Head().GetTransform().Position().y, 2.5f, 4 * Frame / 2) << "on the anvil at the strike";

  Manager().OnMultiplierChange(3);
  EXPECT_EQ(Press().SpeedMultiplier(), 3);
  // The template's references are the copy's too.
  auto& boosters = platform::SettingsStore::Of(world.Engine()).Get<testing_support::FakeBoosters>();
  boosters.event.Raise(BoosterType::GameSpeed, 2, 10, true);
  EXPECT_EQ(Press().BoosterSpeedMultiplier(), 2);
}

TEST_F(PressManagerTest, TheStoredIndexPicksTheVariantAndABadOneFallsBackToTheFirstWithAWarning) {
  struct Case {
    int stored;  // -100: none stored
    float strength;
    bool warned;
  };
  // Two variants make 0 and 1 the valid indexes. 2 is just past the end and -1 just before the
  // start; both give the first variant's strength 7 and one warning. With nothing stored the first
  // variant is also used, but without a warning.
  for (const Case& c : {Case{-100, 7, false}, Case{1, 9, false}, Case{2, 7, true}, Case{-1, 7, true}}) {
    TestWorld fresh;
    LogCapture log;
    // Stored before the load, so the settings find the index when they come in.
    if (c.stored != -100) fresh.Engine().Store().SetInt(PressVariationsSettings::CurrentPressIndexKey, c.stored);
    ASSERT_THAT(LoadPress(fresh.Engine(), press_test::VariationsSettingsJson(TwoVariants())), testing::IsEmpty());
    const auto& settings = platform::SettingsStore::Of(fresh.Engine()).Get<PressVariationsSettings>();
    const auto items = settings.GetTabItems();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(settings.CurrentPressVariation()->GetCurrentUpgrade(PressUpgradeType::PressStrength)->Value(), c.strength)
        << "stored " << c.stored;
    // The tab shows the active variant's own upgrade objects, in that variant's order.
    EXPECT_EQ(items[0], settings.CurrentPressVariation()->PressUpgrades()[0].get());
    EXPECT_EQ(log.Count("lies outside the 2 press variants"), c.warned ? 1 : 0) << "stored " << c.stored;
  }
}

TEST_F(PressManagerTest, SuspendingRampsTheSpeedFactorDownAndResumingRampsItBack) {
  Load();
  world.Step();
  Manager().Suspend();
  // Steps are 1/60 s: these 6 and the 6 after the repeat make 0.2 s, so the factor is 1 - 0.2 /
  // 0.5 = 0.6. Had the second Suspend started a new ramp from 0.8, it would read 0.64.
  world.Step(6);
  Manager().Suspend();  // a repeat changes nothing
  world.Step(6);
  EXPECT_NEAR(Multiplier(), 0.6f, 0.01f) << "0.2 s into the 0.5 s ramp";
  Manager().Resume();
  // 9 steps are 0.15 s, half of the resume ramp: 0.6 plus half of the missing 0.4 is 0.8. The next
  // 9 finish it.
  world.Step(9);
  EXPECT_NEAR(Multiplier(), 0.8f, 0.01f) << "0.15 s into the 0.3 s ramp from 0.6";
  world.Step(9);
  EXPECT_EQ(Multiplier(), 1);

  // Resume, then suspend 0.1 s later: only the suspend ramp runs, from where the resume got to.
  Manager().Suspend();
  world.RunFor(0.5);
  EXPECT_EQ(Multiplier(), 0);
  world.Step(2);  // the kinematic head reaches its last point at the next physics step
  const float stoppedAt = Head().GetTransform().Position().y;
  world.RunFor(1);
  EXPECT_EQ(Head().GetTransform().Position().y, stoppedAt) << "a suspended press stands";
  Manager().Resume();
  // 6 steps are 0.1 s, a third of the 0.3 s ramp from 0 to 1.
  world.Step(6);
  EXPECT_NEAR(Multiplier(), 1.0f / 3, 0.01f);
  Manager().Suspend();
  // 15 steps are 0.25 s, half of the suspend ramp, which takes its full 0.5 s from any starting
  // value: 1/3 falls to 1/6, and 15 more steps reach 0. A resume ramp still running would push the
  // factor up again.
  world.Step(15);
  EXPECT_NEAR(Multiplier(), 1.0f / 6, 0.01f);
  world.Step(15);
  EXPECT_EQ(Multiplier(), 0);
}

TEST_F(PressManagerTest, WithoutAPressTemplateThereIsNoPressAndNothingToAct) {
  auto variants = TwoVariants();
  variants[0].press = "null";
  Load(variants);
  EXPECT_EQ(Manager().CurrentPress(), nullptr);
  EXPECT_EQ(world.Engine().GetScene().FindObjectOfType<PressController>(), nullptr);
  // The manager has to take these calls quietly while it has no press to pass them to.
  Manager().Suspend();
  Manager().OnMultiplierChange(2);
  Manager().Resume();
  // Longer than a down stroke of 2 s, so a press that did exist would have struck by now.
  world.RunFor(3);
  EXPECT_THAT(crushes, testing::IsEmpty());
}

TEST_F(PressManagerTest, TheScalerFollowsThePressWidthWithinEachPartsLimits) {
  // Width rows: level 0 is 0.5 (below the limit of 1), 1 is 1.5, 2 is 3 (above the limit of 2).
  // The plate moves by the fraction of max.xScale reached: 1.5 / 2 is 75 % of the way.
  struct Case {
    int level;
    float scale;
    platform::Vector3 platePosition;
  };
  // Level 0: width 0.5 is raised to 1, and 1 / 2 puts the plate halfway to (4, 2), at (2, 1).
  // Level 2: width 3 is cut to 2, and 2 / 2 puts it at the far end. The plate's z of 0.5 stays, as
  // the limits give x and y only.
  for (const Case& c : {Case{0, 1, {2, 1, 0.5f}}, Case{1, 1.5f, {3, 1.5f, 0.5f}}, Case{2, 2, {4, 2, 0.5f}}}) {
    TestWorld fresh;
    // Set before the load, so the press starts out at this level; the next test covers a change
    // while it runs.
    GameData::SetUpgradeLevel("PressWidth", c.level);
    ASSERT_THAT(LoadPress(fresh.Engine(), press_test::VariationsSettingsJson(TwoVariants())), testing::IsEmpty());
    fresh.Step();
    platform::SceneObject& head =
        *fresh.Engine().GetScene().FindObjectOfType<PressManager>()->CurrentPress()->Object().FindChild("Head");
    EXPECT_EQ(head.GetTransform().LocalScale(), (platform::Vector3{c.scale, 1, 1})) << "level " << c.level;
    EXPECT_EQ(head.GetTransform().LocalPosition(), (platform::Vector3{0, 4, 0})) << "the head keeps its place";
    const platform::SceneObject& plate = *head.FindChild("Plate");
    EXPECT_NEAR(plate.GetTransform().LocalPosition().x, c.platePosition.x, 1e-5) << "level " << c.level;
    EXPECT_NEAR(plate.GetTransform().LocalPosition().y, c.platePosition.y, 1e-5) << "level " << c.level;
    EXPECT_EQ(plate.GetTransform().LocalPosition().z, c.platePosition.z);
  }
}

TEST_F(PressManagerTest, BuyingAPressWidthLevelRescalesAtOnce) {
  Load();
  world.Step();
  EXPECT_EQ(Head().GetTransform().LocalScale().x, 1);
  PressTypeListItem& width = *Settings().CurrentPressVariation()->GetUpgradeListItem(PressUpgradeType::PressWidth);
  // Enough for the step from level 0 to 1, which costs 10.
  GameData::SetMoney(100, MoneyType::Money, false);
  width.OnButtonClick();
  EXPECT_EQ(GameData::GetUpgradeLevel("PressWidth"), 1);
  // No world step lies between the click and this check, so the new width has to be applied within
  // the click itself. 1.5 is the level 1 row, inside the limits of 1 and 2.
  EXPECT_EQ(Head().GetTransform().LocalScale().x, 1.5f);
  // The wider head stops on the anvil all the same: the stop follows the colliders.
  ASSERT_TRUE(world.RunUntil([&] { return !crushes.empty(); }, 5));
  EXPECT_NEAR(Head().GetTransform().Position().y, 2.5f, 0.05f);
}

}  // namespace

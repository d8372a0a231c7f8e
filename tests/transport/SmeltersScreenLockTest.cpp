// The cover of the locked second screen: made only while the unlock is not bought, laid over the
// last two screens, its message following the player's level, and faded once the unlock is bought.
#include "core/GameData.h"
#include "platform/SceneObject.h"
#include "platform/data/Registry.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "progression/UpgradeSettings.h"
#include "progression/UpgradeType.h"
#include "progression/UpgradeTypeListItem.h"
#include "screens/GameScreenController.h"
#include "screens/GameScreenSetting.h"
#include "screens/GameScreensManager.h"
#include "support/DesignerDataHelpers.h"
#include "support/TestWorld.h"
#include "transport/LockedScreenMessage.h"
#include "transport/SmeltersScreenLockedSpriteController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Game::GameScreen::GameScreenController;
using Game::GameScreen::GameScreenSetting;
using Game::GameScreen::GameScreensManager;
using Game::Smelters::LockedScreenMessage;
using Game::Smelters::SmeltersScreenLockedSpriteController;
using platform::SceneObject;

// The message component is configured with these two strings and the tests compare against the
// same constants. The 5 is literal text, so it has to be kept in line with requiredLevel in the
// JSON by hand.
constexpr const char* LockedText = "Reach level 5";
constexpr const char* AvailableText = "Open it in the shop";

// The unlock at level 0 needs player level 5; level 1 is the unlocked screen.
std::unique_ptr<Settings::UI::Tabs::UpgradeSettings> ReadUpgrades() {
  constexpr const char* json = R"({"tabSprite": "t", "selectedTabSprite": "s", "allUpgrades": [
    {"upgradeType": "OfflineIncome", "upgrades": [{"level": 0, "priceOfLevelUp": 1, "value": 0}]},
    {"upgradeType": "PieceSpawnInterval", "upgrades": [{"level": 0, "priceOfLevelUp": 1, "value": 0}]},
    {"upgradeType": "Gravity", "upgrades": [{"level": 0, "priceOfLevelUp": 1, "value": 0}]},
    {"upgradeType": "SmeltersUnlock", "levelLockSettings": [{"upgradeLevel": 0, "requiredLevel": 5}],
     "upgrades": [{"level": 0, "priceOfLevelUp": 1000, "value": 0}, {"level": 1, "priceOfLevelUp": 0, "value": 1}]}]})";
  platform::Registry registry;
  registry.AddRecord<UI::ListItems::UpgradeTypeListItem>();
  std::vector<std::string> errors;
  auto settings = testing_support::ReadRecord<Settings::UI::Tabs::UpgradeSettings>(registry, json, &errors);
  // ASSERT_* needs a function returning void, so a read error is only recorded here and the
  // settings are still handed back.
  EXPECT_EQ(errors, std::vector<std::string>{});
  return settings;
}

// Screens 10, 2 and 10 wide (16 high) around the origin, and the cover's controller with its two
// templates; nothing wakes until Start().
class SmeltersScreenLockTest : public ::testing::Test {
 protected:
  SmeltersScreenLockTest() : upgrades(ReadUpgrades()) {
    platform::Engine& engine = world.Engine();
    SceneObject& root = engine.CreateObject("GameScreens");
    // The root is switched off before anything is added, so the manager and the screens created
    // under it stay asleep until Start() activates it.
    root.SetActive(false);
    manager = &root.AddComponent<GameScreensManager>();
    std::vector<GameScreenSetting> settings;
    const float widths[] = {10, 2, 10};
    for (int i = 0; i < 3; ++i) {
      SceneObject& screenObject = engine.CreateObject("Screen" + std::to_string(i), &root);
      auto& mask = engine.CreateObject("Mask", &screenObject).AddComponent<platform::SpriteMask>();
      auto& screen = screenObject.AddComponent<GameScreenController>();
      screen.Configure(&mask, "Game Screen " + std::to_string(i + 1), i);
      // Widths 10, 2 and 10 make the middle screen narrow, so a cover over the last two is clearly
      // off the last screen's centre. The final flag is false for the middle screen alone.
      settings.emplace_back(&screen, false, false, widths[i], 16.0f, i != 1);
      screens.push_back(&screen);
    }
    manager->SetGameScreens(std::move(settings));

    SceneObject& coverTemplate = engine.CreateTemplate("Locked Cover");
    auto& coverSprite = coverTemplate.AddComponent<platform::SpriteRenderer>();
    // With a 1 x 1 sprite the cover's scale equals the size it covers, which lets the span test
    // read 12 and 16 straight from the scale.
    coverSprite.SetSize({1, 1});
    SceneObject& messageTemplate = engine.CreateTemplate("Locked Message");
    auto& text = engine.CreateTemplate("Text", &messageTemplate).AddComponent<platform::WorldText>();
    auto& message = messageTemplate.AddComponent<LockedScreenMessage>();
    message.Configure(&text, LockedText, AvailableText);

    SceneObject& lockObject = engine.CreateObject("Smelters Lock");
    lockObject.SetActive(false);
    lock = &lockObject.AddComponent<SmeltersScreenLockedSpriteController>();
    lock->SetReferences(manager, &coverSprite, &message, upgrades.get());
    // The fade lasts 0.5 s and starts after a 1 s delay, so it runs from 1.0 to 1.5 s after the
    // purchase. The waits in the fade test depend on both values.
    lock->SetTimes(0.5f, 1.0f);
  }

  // Levels that should hold at start-up must be in GameData before this call. The lock's object is
  // activated before the manager's, and the step then runs both.
  void Start() {
    lock->Object().SetActive(true);
    manager->Object().SetActive(true);
    world.Step();
  }
  // Tests store the new level in GameData first and then raise this item's LevelIncreased
  // themselves, so listeners already find the new level when they are called.
  UI::ListItems::UpgradeTypeListItem& Unlock() const {
    return upgrades->GetUpgradeListItem(UI::ListItems::UpgradeType::SmeltersUnlock);
  }
  // Valid only when a cover was made: LockedMessage() is null if the unlock was already bought at
  // start.
  std::string Message() const { return lock->LockedMessage()->Text()->Text(); }

  // Declared before the world, so it is destroyed after it; the lock controller holds a raw
  // pointer to these settings for as long as the scene lives.
  std::unique_ptr<Settings::UI::Tabs::UpgradeSettings> upgrades;
  testing_support::TestWorld world;
  GameScreensManager* manager = nullptr;
  std::vector<GameScreenController*> screens;
  SmeltersScreenLockedSpriteController* lock = nullptr;
};

TEST_F(SmeltersScreenLockTest, AlreadyUnlockedAtStartMakesNoCoverAndLevelChangesDoNothing) {
  GameData::SetUpgradeLevel("SmeltersUnlock", 1);
  Start();
  EXPECT_EQ(lock->Background(), nullptr);
  EXPECT_EQ(lock->LockedMessage(), nullptr);
  GameData::SetLevel(7);
  Unlock().LevelIncreased().Raise();
  world.Step();
  EXPECT_EQ(lock->Background(), nullptr);
  // A cover is parented to the lock's object, so counting children also catches one that was made
  // but not reported by Background().
  EXPECT_EQ(lock->Object().ChildCount(), 0u);
}

TEST_F(SmeltersScreenLockTest, TheCoverSpansTheLastTwoScreensWithTheMessageOnTheLast) {
  // Capturing has to begin before Start(), because the counted line is logged while the cover is
  // being made.
  testing_support::LogCapture log;
  Start();
  ASSERT_NE(lock->Background(), nullptr);
  EXPECT_EQ(log.Count("Count = 2"), 1);
  const SceneObject& cover = lock->Background()->Object();
  EXPECT_EQ(cover.Parent(), &lock->Object());
  const platform::Vector3 scale = cover.GetTransform().LocalScale();
  // The widths of the last two screens add up: 2 + 10 = 12.
  EXPECT_FLOAT_EQ(scale.x, 12);
  EXPECT_FLOAT_EQ(scale.y, 16);
  const platform::Vector2 last = screens[2]->Position();
  const platform::Vector3 at = cover.GetTransform().Position();
  // The last screen reaches 5 to the right of its centre. A cover 12 wide centred at -1 ends at -1
  // + 6 = 5 on the right and at -7 on the left, where the middle screen begins.
  EXPECT_FLOAT_EQ(at.x, last.x - 1) << "centred 1 left of the last screen, so the right edges meet";
  EXPECT_FLOAT_EQ(at.y, last.y);
  EXPECT_FLOAT_EQ(at.z, SmeltersScreenLockedSpriteController::CoverDepth);

  ASSERT_NE(lock->LockedMessage(), nullptr);
  const SceneObject& message = lock->LockedMessage()->Object();
  EXPECT_EQ(message.Parent(), &cover);
  const platform::Vector3 messageAt = message.GetTransform().Position();
  EXPECT_NEAR(messageAt.x, last.x, 1e-4);
  EXPECT_NEAR(messageAt.z, 0, 1e-4);
  // The message is a child of a cover scaled 12 x 16, so its own local scale must undo that, 1/12
  // in x; the tolerance allows for the rounding.
  EXPECT_NEAR(message.GetTransform().LossyScale().x, 1, 1e-4) << "the message keeps its own size";
}

TEST_F(SmeltersScreenLockTest, TheMessageSwitchesToAvailableWhenThePlayerReachesTheRequiredLevel) {
  GameData::SetLevel(4);
  Start();
  EXPECT_EQ(Message(), LockedText);
  GameData::SetLevel(5);
  // No step runs after SetLevel, so the text has to change within that call, not on a later frame.
  EXPECT_EQ(Message(), AvailableText);
}

TEST_F(SmeltersScreenLockTest, BuyingTheUnlockFadesCoverAndMessageAfterTheDelay) {
  GameData::SetLevel(5);
  Start();
  // These references are taken once and read throughout the fade, which works only because the
  // cover and its message are kept, not destroyed, when the fade ends.
  const platform::SpriteRenderer& cover = *lock->Background();
  const platform::WorldText& text = *lock->LockedMessage()->Text();
  GameData::SetUpgradeLevel("SmeltersUnlock", 1);
  Unlock().LevelIncreased().Raise();
  // The checks fall at 0.9 s, before the 1 s delay ends; at 1.25 s, about halfway through the
  // fade; and at 1.75 s, past its end at 1.5 s.
  world.RunFor(0.9);
  EXPECT_FLOAT_EQ(cover.GetColor().a, 1) << "still waiting out the delay";
  world.RunFor(0.35);
  EXPECT_GT(cover.GetColor().a, 0);
  EXPECT_LT(cover.GetColor().a, 1);
  world.RunFor(0.5);
  EXPECT_FLOAT_EQ(cover.GetColor().a, 0);
  EXPECT_FLOAT_EQ(text.GetColor().a, 0) << "the message fades with its cover";
  EXPECT_TRUE(cover.Object().ActiveInHierarchy()) << "the faded cover stays in place";
}

}  // namespace

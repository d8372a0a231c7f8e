// The second screen's cover, its buffer-full warning and the unlock's wide button as the game's
// scene gives them, over the game's own assets.
#include "core/GameData.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/data/DesignerData.h"
#include "platform/data/Json.h"
#include "platform/data/PhysicsSetup.h"
#include "platform/data/Registry.h"
#include "platform/data/SettingsStore.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSetup.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/ui/Image.h"
#include "progression/UpgradeSettings.h"
#include "progression/UpgradeType.h"
#include "progression/UpgradeTypeListItem.h"
#include "scene/GameScene.h"
#include "screens/GameScreenController.h"
#include "screens/GameScreensManager.h"
#include "support/AssetsFolder.h"
#include "support/TestWorld.h"
#include "transport/LockedScreenMessage.h"
#include "transport/SmeltersScreenLockedSpriteController.h"
#include "ui/BottomList/ButtonsRowController.h"
#include "ui/BottomList/SmelterButton.h"
#include "ui/BufferFullWarning.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// A root object of the scene.
constexpr const char* SmeltersLockObject = R"json(
{"name": "Smelters Lock",
 "components": [
   {"type": "SmeltersScreenLockedSpriteController", "gameScreensManager": "/Game Screens",
    "backgroundTemplate": "#Smelters Cover", "lockedMessageTemplate": "#Locked Screen Message",
    "upgradeSettings": "@UpgradeSettings", "dissapearTime": 0.6, "dissapearDelay": 0.4}
 ]}
)json";

// Templates.
constexpr const char* SmeltersCoverTemplate = R"json(
{"name": "Smelters Cover",
 "components": [
   {"type": "SpriteRenderer", "sprite": "smelters_cover", "size": [1, 1], "sortingLayer": "Always On Top",
    "orderInLayer": 0},
   {"type": "AlphaAnimatedSprite"}
 ]}
)json";

// The three sorting orders stack the parts within one layer: cover 0, lock 1, text 2. "./Text"
// points at the child below by name, so the two must be renamed together. The test compares the
// shown text with copies of both messages, which have to change along with these.
constexpr const char* LockedScreenMessageTemplate = R"json(
{"name": "Locked Screen Message",
 "components": [
   {"type": "LockedScreenMessage", "lockedMassage": "./Text",
    "lockedMessageText": "熔炉尚未开放，请先提升等级", "availableMessageText": "熔炉可以解锁了！"}
 ],
 "children": [
   {"name": "Lock", "position": [0, 1.1, 0],
    "components": [
      {"type": "SpriteRenderer", "sprite": "ui_lock", "size": [1.4, 1.4], "sortingLayer": "Always On Top",
       "orderInLayer": 1},
      {"type": "AlphaAnimatedSprite"}
    ]},
   {"name": "Text", "position": [0, -0.4, 0],
    "components": [
      {"type": "WorldText", "text": "", "fontSize": 0.42, "color": "#f6d98a", "alignment": "Center",
       "sortingLayer": "Always On Top", "orderInLayer": 2},
      {"type": "AlphaAnimatedWorldText"}
    ]}
 ]}
)json";

// A child of "/Interface".
constexpr const char* BufferFullWarningObject = R"json(
{"name": "Buffer Full Warning",
 "components": [
   {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "anchoredPosition": [-12, 180],
    "sizeDelta": [120, 120]},
   {"type": "BufferFullWarning", "warningImage": "./Picture", "gameCamera": "/Main Camera",
    "activeGameScreen": "/Screen 2", "moveLen": 24, "moveTime": 0.45, "appearTime": 0.25,
    "moveCurve": [[0, 0, 0, 0], [1, 1, 0, 0]]}
 ],
 "children": [
   {"name": "Picture",
    "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "sprite": "buffer_full_warning", "preserveAspect": true, "raycastTarget": false},
      {"type": "AlphaAnimatedImage"}
    ]}
 ]}
)json";

// Takes a path relative to the source root. A file that cannot be opened gives an empty string,
// which then fails when it is parsed as JSON.
std::string ReadSource(const std::string& path) {
  std::ifstream in(std::filesystem::path(OREWORKS_SOURCE_DIR) / path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The flags keep exceptions on for malformed text and skip comments, which the plain parse used
// for the literals would reject.
platform::Json ParseWithComments(const std::string& text) { return platform::Json::parse(text, nullptr, true, true); }

// Builds an edited copy of the game's assets and loads it into a world of its own. GoogleTest
// makes a new fixture for each test, so every test starts from a freshly loaded scene.
class SecondScreenCoverSceneTest : public ::testing::Test {
 protected:
  SecondScreenCoverSceneTest() {
    const std::filesystem::path source = std::filesystem::path(OREWORKS_SOURCE_DIR) / "assets";
    // Everything written below replaces files in this copy, so the source assets stay as they are.
    std::filesystem::copy(source, folder.Path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    platform::Json scene = ParseWithComments(ReadSource("assets/scene.json"));
    scene["objects"].push_back(platform::Json::parse(SmeltersLockObject));
    // The warning has to be a child of Interface, so its parent is searched for by name. Without a
    // match nothing is added here, and the test's null check on the warning reports it.
    for (platform::Json& object : scene["objects"])
      if (object["name"] == "Interface") object["children"].push_back(platform::Json::parse(BufferFullWarningObject));
    scene["templates"].push_back(platform::Json::parse(SmeltersCoverTemplate));
    scene["templates"].push_back(platform::Json::parse(LockedScreenMessageTemplate));
    // Parsed without the comment flag, so this data file must stay pure JSON.
    scene["templates"].push_back(platform::Json::parse(ReadSource("tests/scene/data/SmelterButton.json")));
    // Overwrites the copied scene; comments from the source file are dropped by the round trip
    // through the parser.
    folder.Write("scene.json", scene.dump(2));
    // The unlock's shared look names the wide button.
    platform::Json buttons = ParseWithComments(ReadSource("assets/settings/ButtonsSettings.json"));
    for (platform::Json& entry : buttons["buttonItemsUpgrades"])
      if (entry["upgradeType"] == "SmeltersUnlock") {
        // The switch and the template name are set together on the unlock's entry alone; the other
        // buttons keep their look.
        entry["useCustomButtonTemplate"] = true;
        entry["buttonTemplate"] = "#Smelter Button";
      }
    folder.Write("settings/ButtonsSettings.json", buttons.dump(2));

    platform::Registry registry;
    // The added objects name their components by type, so those types have to be registered before
    // Load builds the scene.
    scene::GameScene::RegisterAll(registry);
    registry.AddComponent<Game::Smelters::SmeltersScreenLockedSpriteController>();
    registry.AddComponent<Game::Smelters::LockedScreenMessage>();
    registry.AddComponent<UI::BufferFullWarning>();
    registry.AddComponent<UI::BottomList::Buttons::SmelterButton>();
    platform::Engine& engine = world.Engine();
    // Every picture named must be one of the game's sprite files.
    const std::filesystem::path sprites = folder.Path() / "sprites";
    // The folder path is captured by value, so the lookup holds no reference to this constructor's
    // locals. For "ui_lock" it accepts ui_lock.svg or ui_lock.png.
    const platform::SpriteLookup spriteExists = [sprites](std::string_view name) {
      return std::filesystem::exists(sprites / (std::string(name) + ".svg")) ||
             std::filesystem::exists(sprites / (std::string(name) + ".png"));
    };
    platform::DesignerData::Load(
        engine, registry, folder.Path(), "assets",
        [&engine](platform::SettingsStore& s) {
          // Layers come from the loaded settings. The physics setup is taken as required, while
          // the render setup may be absent and then leaves the sorting layers alone.
          platform::PhysicsWorld::Of(engine).GetLayers().Configure(s.Get<platform::PhysicsSetup>().ToLayerSetup());
          if (const auto* render = s.Find<platform::RenderSetup>())
            platform::RenderWorld::Of(engine).Layers().Set(render->sortingLayers);
        },
        spriteExists);
    // Find may give null, so the test checks the pointer before using it.
    upgrades = platform::SettingsStore::Of(engine).Find<Settings::UI::Tabs::UpgradeSettings>();
  }

  // Returns null when the scene has no such object; callers check before they rely on it.
  template <typename T>
  T* Find() {
    return world.Engine().GetScene().FindObjectOfType<T>();
  }

  // World and folder are members, so both exist before the constructor body fills them. The
  // upgrades pointer is borrowed from the engine's settings and is good only while this world
  // lives.
  testing_support::TestWorld world;
  testing_support::AssetsFolder folder{"second-screen-cover"};
  const Settings::UI::Tabs::UpgradeSettings* upgrades = nullptr;
};

TEST_F(SecondScreenCoverSceneTest, TheCoverLiesOverTheTubesZoneAndTheSmelterHallUntilTheUnlock) {
  world.Step(2);
  auto* lock = Find<Game::Smelters::SmeltersScreenLockedSpriteController>();
  ASSERT_NE(lock, nullptr);
  ASSERT_NE(lock->Background(), nullptr);
  const auto& screens = Find<Game::GameScreen::GameScreensManager>()->GameScreens();
  ASSERT_EQ(screens.size(), 3u);
  // The cover's sprite is 1 by 1, so the object's scale is its size in world units. A centre at x
  // = 10 with a scale of 20 gives a rectangle from 0 to 20.
  const platform::Rect covered =
      platform::Rect::FromCenter(platform::Vector2{lock->Background()->Object().GetTransform().Position().x,
                                                   lock->Background()->Object().GetTransform().Position().y},
                                 {lock->Background()->Object().GetTransform().LocalScale().x,
                                  lock->Background()->Object().GetTransform().LocalScale().y});
  // One cover spans two screens, from the left edge of the second to the right edge of the third.
  // With screens at 10 to 20 and 20 to 30, it must reach from 10 to 30. Only the horizontal edges
  // are compared.
  EXPECT_NEAR(covered.xMin, screens[1]->Bounds().xMin, 1e-4);
  EXPECT_NEAR(covered.xMax, screens[2]->Bounds().xMax, 1e-4);

  ASSERT_NE(upgrades, nullptr);
  const auto& unlock = upgrades->GetUpgradeListItem(UI::ListItems::UpgradeType::SmeltersUnlock);
  // The expected message is worked out from the current level and the assets' lock level, so new
  // figures there do not break the test. At level 1 with a lock level of 2 the locked text is due;
  // at level 2 the other one is.
  const bool locked = GameData::CurrentLevel() < unlock.CurrentLockLevel();
  EXPECT_EQ(lock->LockedMessage()->Text()->Text(), locked ? "熔炉尚未开放，请先提升等级" : "熔炉可以解锁了！");

  auto* warning = Find<UI::BufferFullWarning>();
  ASSERT_NE(warning, nullptr);
  EXPECT_TRUE(warning->IsHidden());

  auto* row = Find<UI::BottomList::Buttons::ButtonsRowController>();
  // Buttons are looked up only once the row reports itself built, for which it gets up to a
  // second.
  ASSERT_TRUE(world.RunUntil([row] { return row->IsBuilt(); }, 1));
  const UI::BottomList::Buttons::ButtonBase* unlockButton = nullptr;
  // Compares addresses: the button must hold the very item the settings own, not an equal one.
  for (const auto* button : row->AllButtons())
    if (button->GetListItem() == &unlock) unlockButton = button;
  ASSERT_NE(unlockButton, nullptr);
  // The cast succeeds only if the row used the custom template named in the edited button
  // settings.
  EXPECT_NE(dynamic_cast<const UI::BottomList::Buttons::SmelterButton*>(unlockButton), nullptr);
}

}  // namespace

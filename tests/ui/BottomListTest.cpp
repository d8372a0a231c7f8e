// The bottom list: the row built from the tabs, purchases through its buttons, the queued enter
// and leave animations, and the tabs that follow the row and scroll it.
#include "app/RunCounters.h"
#include "app/RunStats.h"
#include "core/GameData.h"
#include "core/Preloader.h"
#include "pieces/PiecesController.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/data/DataError.h"
#include "platform/data/DesignerData.h"
#include "platform/data/Json.h"
#include "platform/data/PhysicsSetup.h"
#include "platform/data/Registry.h"
#include "platform/data/SettingsStore.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSetup.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "press/PressManager.h"
#include "progression/ButtonsSettings.h"
#include "progression/Tab.h"
#include "progression/TabsSettings.h"
#include "progression/UpgradeListItem.h"
#include "scene/GameScene.h"
#include "support/AssetsFolder.h"
#include "support/TestWorld.h"
#include "ui/BottomList/ButtonBase.h"
#include "ui/BottomList/ButtonsRowController.h"
#include "ui/BottomList/ButtonsStateManager.h"
#include "ui/BottomList/SmelterButton.h"
#include "ui/BottomList/TabController.h"
#include "ui/BottomList/TabsManager.h"
#include "ui/BottomList/UpgradeButton.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::SceneObject;
using platform::Vector2;
using UI::BottomList::TabController;
using UI::BottomList::Buttons::ButtonBase;
using UI::BottomList::Buttons::ButtonsRowController;
using UI::BottomList::Buttons::UpgradeButton;

// The scene objects of the bottom list, as they go under "/Interface" of the game's scene.
const char* const BottomListObject = R"json(
{
  "name": "Bottom List",
  "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
     "anchoredPosition": [0, 0], "sizeDelta": [0, 164]},
    {"type": "Image", "sprite": "ui_panel"},
    {"type": "ButtonsRowController",
     "buttonsSpacing": 8, "buttonsTabsSpacing": 24,
     "buttonsAnimationMoveTime": 0.25, "buttonChangeStateAnimationTime": 0.2,
     "buttonsMoveAnimationCurve": [[0, 0, 0, 0], [1, 1, 0, 0]],
     "upgradeButtonTemplate": "#Upgrade Button", "tabControllerTemplate": "#Tab",
     "viewport": "./Row/Viewport", "scrollRect": "./Row", "tabPanel": "./Tabs",
     "tabsSettings": "@TabsSettings", "buttonsSettings": "@ButtonsSettings"}
  ],
  "children": [
    {"name": "Tabs",
     "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5],
        "anchoredPosition": [6, 0], "sizeDelta": [64, -16]},
       {"type": "VerticalLayoutGroup", "spacing": 8, "childAlignment": "MiddleCenter"}
     ]},
    {"name": "Row",
     "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [38, 0],
        "sizeDelta": [-76, -12]},
       {"type": "ScrollView", "content": "./Viewport/Content", "viewport": "./Viewport", "horizontal": true,
        "vertical": false, "movementType": "Elastic", "scrollSensitivity": 30}
     ],
     "children": [
       {"name": "Viewport",
        "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Image", "color": "#00000000"},
          {"type": "RectMask"}
        ],
        "children": [
          {"name": "Content",
           "components": [
             {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0, 0],
              "anchoredPosition": [0, 2], "sizeDelta": [0, 148]}
           ]}
        ]}
     ]}
  ]
}
)json";

// The two templates the list copies, as they go under "templates".
const char* const BottomListTemplates = R"json(
[
  {"name": "Upgrade Button",
   "components": [
     {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "sizeDelta": [128, 144]},
     {"type": "Image", "sprite": "ui_button"},
     {"type": "CanvasGroup"},
     {"type": "UpgradeButton", "upgradeButton": "./Buy", "priceContainer": "./Buy/Price",
      "upgradeValue": "./Value", "upgradePrice": "./Buy/Price/Amount", "priceImage": "./Buy/Price/Coin",
      "upgradeButtonImage": "./Buy/Picture", "upgradeImage": "./Icon", "timer": "./Buy/Countdown",
      "upgradeName": "./Name", "level": "./Level", "levelLockImage": "./Buy/Lock", "lockSprite": "ui_lock"}
   ],
   "children": [
     {"name": "Icon",
      "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
         "anchoredPosition": [6, -6], "sizeDelta": [28, 28]},
        {"type": "Image", "preserveAspect": true, "raycastTarget": false}
      ]},
     {"name": "Name",
      "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
         "anchoredPosition": [0, -6], "sizeDelta": [-12, 30]},
        {"type": "Text", "verticalOverflow": "Overflow", "fontSize": 22, "alignment": "MiddleCenter", "color": "#ffffff", "raycastTarget": false}
      ]},
     {"name": "Level",
      "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
         "anchoredPosition": [0, -38], "sizeDelta": [-12, 22]},
        {"type": "Text", "verticalOverflow": "Overflow", "fontSize": 18, "alignment": "MiddleCenter", "color": "#f6d98a", "raycastTarget": false}
      ]},
     {"name": "Value",
      "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
         "anchoredPosition": [0, -62], "sizeDelta": [-12, 26]},
        {"type": "Text", "verticalOverflow": "Overflow", "fontSize": 20, "alignment": "MiddleCenter", "color": "#d8e4ee", "raycastTarget": false}
      ]},
     {"name": "Buy",
      "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
         "anchoredPosition": [0, 6], "sizeDelta": [-12, 46]},
        {"type": "Image", "sprite": "ui_buy_button"},
        {"type": "Button", "targetGraphic": "."}
      ],
      "children": [
        {"name": "Picture",
         "components": [
           {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
            "anchoredPosition": [6, 1], "sizeDelta": [28, 28]},
           {"type": "Image", "sprite": "ui_arrow", "preserveAspect": true, "raycastTarget": false}
         ]},
        {"name": "Price",
         "components": [
           {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-12, 0]},
           {"type": "HorizontalLayoutGroup", "spacing": 4, "childAlignment": "MiddleRight",
            "padding": {"left": 30}}
         ],
         "children": [
           {"name": "Amount",
            "components": [
              {"type": "RectTransform", "sizeDelta": [60, 30]},
              {"type": "Text", "verticalOverflow": "Overflow", "fontSize": 21, "alignment": "MiddleRight", "horizontalOverflow": "Overflow",
               "color": "#ffffff", "raycastTarget": false}
            ]},
           {"name": "Coin",
            "components": [
              {"type": "RectTransform", "sizeDelta": [22, 22]},
              {"type": "Image", "preserveAspect": true, "raycastTarget": false}
            ]}
         ]},
        {"name": "Lock", "active": false,
         "components": [
           {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
            "anchoredPosition": [6, 1], "sizeDelta": [28, 28]},
           {"type": "Image", "sprite": "ui_lock", "color": "#ffffff00", "raycastTarget": false},
           {"type": "AlphaAnimatedImage"}
         ]},
        {"name": "Countdown",
         "components": [
           {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
           {"type": "Text", "verticalOverflow": "Overflow", "fontSize": 21, "alignment": "MiddleCenter", "color": "#ffffff", "raycastTarget": false},
           {"type": "TimerText"},
           {"type": "Timer"}
         ]}
      ]}
   ]},
  {"name": "Tab",
   "components": [
     {"type": "RectTransform", "sizeDelta": [60, 60]},
     {"type": "Image", "sprite": "ui_tab"},
     {"type": "Button", "targetGraphic": "."},
     {"type": "TabController", "image": "./Icon", "button": ".", "background": ".",
      "backgroundSprite": "ui_tab", "selectedBackgroundSprite": "ui_tab_selected"}
   ],
   "children": [
     {"name": "Icon",
      "components": [
        {"type": "RectTransform", "sizeDelta": [40, 40]},
        {"type": "Image", "preserveAspect": true, "raycastTarget": false}
      ]}
   ]}
]
)json";

// The wide button a one-off purchase names as its own template: name, price and the lock.
const char* const SmelterButtonTemplate = R"json(
{"name": "Smelter Button",
 "components": [
   {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "sizeDelta": [264, 144]},
   {"type": "Image", "sprite": "ui_button_wide"},
   {"type": "CanvasGroup"},
   {"type": "SmelterButton", "upgradeButton": "./Buy", "priceContainer": "./Buy/Price",
    "upgradePrice": "./Buy/Price/Amount", "priceImage": "./Buy/Price/Coin", "upgradeButtonImage": "./Buy/Picture",
    "upgradeImage": "./Icon", "upgradeName": "./Name", "levelLockImage": "./Buy/Lock", "lockSprite": "ui_lock"}
 ],
 "children": [
   {"name": "Icon",
    "components": [
      {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
       "anchoredPosition": [6, -6], "sizeDelta": [40, 40]},
      {"type": "Image", "preserveAspect": true, "raycastTarget": false}
    ]},
   {"name": "Name",
    "components": [
      {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
       "anchoredPosition": [0, -30], "sizeDelta": [-12, 40]},
      {"type": "Text", "verticalOverflow": "Overflow", "fontSize": 26, "alignment": "MiddleCenter", "color": "#ffffff",
       "raycastTarget": false}
    ]},
   {"name": "Buy",
    "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
       "anchoredPosition": [0, 6], "sizeDelta": [-12, 46]},
      {"type": "Image", "sprite": "ui_buy_button"},
      {"type": "Button", "targetGraphic": "."}
    ],
    "children": [
      {"name": "Picture",
       "components": [
         {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
          "anchoredPosition": [6, 1], "sizeDelta": [28, 28]},
         {"type": "Image", "sprite": "ui_arrow", "preserveAspect": true, "raycastTarget": false}
       ]},
      {"name": "Price",
       "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-12, 0]},
         {"type": "HorizontalLayoutGroup", "spacing": 4, "childAlignment": "MiddleRight", "padding": {"left": 30}}
       ],
       "children": [
         {"name": "Amount",
          "components": [
            {"type": "RectTransform", "sizeDelta": [60, 30]},
            {"type": "Text", "verticalOverflow": "Overflow", "fontSize": 21, "alignment": "MiddleRight",
             "horizontalOverflow": "Overflow", "color": "#ffffff", "raycastTarget": false}
          ]},
         {"name": "Coin",
          "components": [
            {"type": "RectTransform", "sizeDelta": [22, 22]},
            {"type": "Image", "preserveAspect": true, "raycastTarget": false}
          ]}
       ]},
      {"name": "Lock", "active": false,
       "components": [
         {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
          "anchoredPosition": [6, 1], "sizeDelta": [28, 28]},
         {"type": "Image", "sprite": "ui_lock", "color": "#ffffff00", "raycastTarget": false},
         {"type": "AlphaAnimatedImage"}
       ]}
    ]}
 ]}
)json";

// An upgrade for the row: stored under `key`, shown only while `hidden` is off and, when
// `shownAfter` names another key, once that one has a level.
class TestUpgrade final : public UI::ListItems::UpgradeListItem {
 public:
  static constexpr std::string_view TypeName = "TestUpgrade";
  std::string key;
  // Flipping this changes only what IsEnabled answers; the row hears of it when the test calls
  // InvokeUIRefresh on the item.
  bool hidden = false;
  // Empty means no condition. Otherwise it holds the key of another upgrade, whose stored level is
  // asked for anew at each call.
  std::string shownAfter;
  std::string GetPrefsKey() const override { return key; }
  // The test's own conditions can only hide an item; once they pass, the base class still decides.
  // For "a3", waiting on "a1", level 0 gives false and level 1 hands the question on to
  // UpgradeListItem.
  bool IsEnabled() const override {
    if (hidden) return false;
    if (!shownAfter.empty() && GameData::GetUpgradeLevel(shownAfter) < 1) return false;
    return UpgradeListItem::IsEnabled();
  }
  // Takes nothing from the shared button settings, so the name, price picture and prices stay as
  // Item wrote them.
  void SetButtonSettings(const Settings::UI::Tabs::ButtonsSettings&) override {}
  // The base fields are joined in because one JSON object carries both kinds: "upgradeName",
  // "order" and "upgrades" belong to the base class, "key", "hidden" and "shownAfter" to this one.
  static auto Fields() {
    using platform::Field;
    return std::tuple_cat(UpgradeListItem::Fields(),
                          std::tuple{Field{"key", &TestUpgrade::key}, Field{"hidden", &TestUpgrade::hidden},
                                     Field{"shownAfter", &TestUpgrade::shownAfter}});
  }
};

// A settings tab whose items are written inline in its own file. It owns them, and the row works
// with plain pointers to them, so the tab has to outlive the row's buttons.
class TestTab final : public Settings::UI::Tabs::Tab {
 public:
  // The same text as the "type" that TabFile writes, which is how a tab file asks for this class;
  // the two must change together.
  static constexpr std::string_view TypeName = "TestTab";
  std::vector<std::unique_ptr<TestUpgrade>> items;
  // Returns the items in file order, hidden ones included, and leaves sorting to the row: the
  // fixture's file lists "a1" before "a2", while the row shows "a2" first by its order number. The
  // pointers stay owned by `items`.
  std::vector<UI::ListItems::ListItem*> GetTabItems() const override {
    std::vector<UI::ListItems::ListItem*> out;
    for (const auto& item : items) out.push_back(item.get());
    return out;
  }
  static auto Fields() { return std::tuple_cat(Tab::Fields(), std::tuple{platform::Field{"items", &TestTab::items}}); }
};

// An upgrade of the fixture: price 10 at level 0, 100 at level 5.
std::string Item(const std::string& key, int order, const std::string& extra = "") {
  // The text is pasted together without escaping, so `key` must not hold quotes or backslashes,
  // and `extra` must be finished JSON fields without a leading comma. Item("a1", 2) gives key and
  // upgradeName "a1" and order 2; an empty `extra` adds no comma, which would break the object.
  return R"({"key": ")" + key + R"(", "upgradeName": ")" + key + R"(", "order": )" + std::to_string(order) +
         R"(, "priceImage": "coin", "upgrades": [{"level": 0, "priceOfLevelUp": 10, "value": 1},
            {"level": 5, "priceOfLevelUp": 100, "value": 2}])" +
         (extra.empty() ? "" : ", " + extra) + "}";
}

// Each entry of `items` is a finished JSON object from Item. The separator goes before every entry
// but the first, so an empty list still gives valid "[]". The selected picture is the plain name
// with "_on" added, so "up" becomes "up_on", which lets a test read the selection from the sprite
// name.
std::string TabFile(int id, const std::string& sprite, const std::vector<std::string>& items, bool enabled = true) {
  std::string list;
  for (const std::string& i : items) list += (list.empty() ? "" : ", ") + i;
  return R"({"type": "TestTab", "tabID": )" + std::to_string(id) + R"(, "isEnabled": )" + (enabled ? "true" : "false") +
         R"(, "tabSprite": ")" + sprite + R"(", "selectedTabSprite": ")" + sprite + R"(_on", "items": [)" + list + "]}";
}

// Reads a file of the source tree, relative to its root, byte for byte. A file that cannot be
// opened gives an empty string and no error here, so a wrong path shows up only where the text is
// used.
std::string ReadSource(const std::string& path) {
  std::ifstream in(std::filesystem::path(OREWORKS_SOURCE_DIR) / path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A 540 x 960 screen with the bottom list of the game's scene over tabs of test upgrades:
//   Upgrades (id 0): "c1" (order 0, from a second settings tab of the same id), "a2" (1),
//     "a1" (2), "a3" (3, shown once a1 has a level);
//   More (id 1): "b1".."b4" (b4 locked until player level 7), and "b5", shown once a1 has a level.
// A disabled tab of id 2 contributes nothing. The player has 15 money. `lastTab`, when given, is a
// further tab file (read as settings/Last.json) listed after the others.
class BottomListTest : public ::testing::Test {
 protected:
  // The order matters: the files must be on disk and the test types registered before the load,
  // and the row is looked up only after it. A derived fixture has to hand over its further tab
  // here, because the whole load happens inside this constructor.
  explicit BottomListTest(const std::string& lastTab = "") {
    // The file name without its ending is what TabsSettings refers to, "@Upgrades" for this one.
    // "a1" stands before "a2" although its order is higher, so a row that kept file order would
    // fail the first test.
    folder.Write("settings/Upgrades.json",
                 TabFile(0, "up", {Item("a1", 2), Item("a2", 1), Item("a3", 3, R"("shownAfter": "a1")")}));
    folder.Write("settings/More.json",
                 TabFile(1, "more",
                         {Item("b1", 0), Item("b2", 1), Item("b3", 2),
                          Item("b4", 3, R"("levelLockSettings": [{"upgradeLevel": 0, "requiredLevel": 7}])"),
                          Item("b5", 4, R"("shownAfter": "a1")")}));
    // Shares id 0 with Upgrades but comes later in the list, so its button joins the first tab's
    // group while its "extra" picture is not the one shown on the tab.
    folder.Write("settings/Extra.json", TabFile(0, "extra", {Item("c1", 0)}));
    folder.Write("settings/Off.json", TabFile(2, "off", {Item("d1", 0)}, false));
    if (!lastTab.empty()) folder.Write("settings/Last.json", lastTab);
    // The order of this list decides which tab of a shared id comes first. The scroll curve is a
    // straight line from 0 to 1, so a tab tap moves the row by equal steps over its 0.4 seconds.
    folder.Write("settings/TabsSettings.json",
                 std::string(R"({"onTabClickScrollTime": 0.4, "onTabClickScrollCurve": [[0, 0, 1, 1], [1, 1, 1, 1]],
                     "defaultTab": "@Upgrades", "tabs": ["@Upgrades", "@More", "@Extra", "@Off")") +
                     (lastTab.empty() ? "" : R"(, "@Last")") + "]}");
    // The game's own button settings are used as they stand, so a change to that asset reaches
    // these tests too.
    folder.Write("settings/ButtonsSettings.json", ReadSource("assets/settings/ButtonsSettings.json"));
    // The template list is parsed because the wide button has to be added to the array, which
    // makes "#Smelter Button" available to items that name it. The bottom list object needs no
    // change and is pasted into the scene as text.
    platform::Json templates = platform::Json::parse(BottomListTemplates);
    templates.push_back(platform::Json::parse(SmelterButtonTemplate));
    folder.Write("scene.json", std::string(R"({"objects": [{"name": "Interface", "components": [
        {"type": "Canvas"}, {"type": "CanvasScaler", "referenceResolution": [540, 960]}],
        "children": [)") + BottomListObject +
                                   "]}], \"templates\": " + templates.dump() + "}");
    // The game's types come first, then the two that exist only in this test. The load needs both:
    // the scene names game components, and the tab files name TestTab.
    platform::Registry registry;
    scene::GameScene::RegisterAll(registry);
    registry.AddSettings<TestTab>();
    registry.AddRecord<TestUpgrade>();
    // Set before the load, so the buttons are built against this balance. One purchase at 10 fits
    // into 15 and leaves 5, too little for any second one.
    GameData::SetMoney(15, MoneyType::Money);
    platform::DesignerData::Load(world.Engine(), registry, folder.Path(), "assets");
    row = world.Engine().GetScene().FindObjectOfType<ButtonsRowController>();
    // The row is not taken to be built when the load returns, so frames run for at most one second
    // until it is. The check is an EXPECT because a fatal assertion returns from its function,
    // which a constructor does not allow.
    EXPECT_TRUE(world.RunUntil([this] { return row && row->IsBuilt(); }, 1));
    world.Step();
    view = world.Engine().GetScene().FindObjectOfType<platform::ui::ScrollView>();
  }

  // Looks through all buttons, hidden ones included, by exact object name, which for the fixture's
  // items is their key. An unknown name records a failure and returns the first button, so that
  // the calling test can finish its line without a null pointer; the row must therefore hold at
  // least one button.
  ButtonBase* Button(const std::string& name) const {
    for (ButtonBase* b : row->AllButtons())
      if (b->Object().Name() == name) return b;
    ADD_FAILURE() << "no button " << name;
    return row->AllButtons().front();
  }
  // Keeps the order of the list, so ElementsAre checks the order along with the contents.
  std::vector<std::string> Names(const std::vector<ButtonBase*>& buttons) const {
    std::vector<std::string> names;
    for (const ButtonBase* b : buttons) names.push_back(b->Object().Name());
    return names;
  }
  std::string TextOf(ButtonBase* b, const std::string& path) const {
    SceneObject* o = &b->Object();
    std::string rest = path;
    while (o && !rest.empty()) {
      const std::size_t slash = rest.find('/');
      o = o->FindChild(rest.substr(0, slash));
      rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
    }
    auto* text = o ? o->GetComponent<platform::ui::Text>() : nullptr;
    return text ? text->GetText() : "<none>";
  }
  // A press and release at a screen point, and a frame for it to be handled.
  void Tap(Vector2 at) {
    auto& events = platform::ui::UiSystem::Of(world.Engine()).Events();
    events.PointerDown(at);
    events.PointerUp(at);
    world.Step();
  }
  // Presses the middle of the buy button as a player would, so whatever covers that point takes
  // the tap instead. The point comes from where the button stands at the moment of the call, and
  // the row is not scrolled first.
  void TapBuy(ButtonBase* b) {
    const platform::Rect r =
        b->UpgradeButtonControl()->Object().GetComponent<platform::ui::RectTransform>()->WorldRect();
    Tap({(r.xMin + r.xMax) / 2, (r.yMin + r.yMax) / 2});
  }
  // Moves in ten equal parts with a frame after each, because the row keeps coasting after the
  // release and a single jump would give it another speed. From x 480 to 100 that is 38 per frame,
  // over twelve frames with the press and the release.
  void Drag(Vector2 from, Vector2 to) {
    auto& events = platform::ui::UiSystem::Of(world.Engine()).Events();
    events.PointerDown(from);
    world.Step();
    for (int i = 1; i <= 10; ++i) {
      events.PointerMove(from + (to - from) * (static_cast<float>(i) / 10));
      world.Step();
    }
    events.PointerUp(to);
    world.Step();
  }
  // Screen coordinates, like Left below: the view begins at 76, right of the tabs.
  // AnchoredPosition is measured inside the content instead and does not change when the row is
  // scrolled.
  float ViewLeft() const { return view->Viewport()->WorldRect().xMin; }
  float Left(ButtonBase* b) const { return b->ButtonRect().WorldRect().xMin; }

  testing_support::TestWorld world;
  testing_support::AssetsFolder folder{"bottomlist"};
  // This pointer and `view` are borrowed from the scene in `world` and set at the end of the
  // constructor.
  ButtonsRowController* row = nullptr;
  platform::ui::ScrollView* view = nullptr;
};

TEST_F(BottomListTest, TheRowHoldsEveryTabsItemsInOrderGroupedByTabAndShowsOnlyEnabledOnes) {
  // Order numbers start again in each tab, so items are grouped by tab id first and sorted inside
  // the group: "c1" 0, "a2" 1, "a1" 2, "a3" 3, then the second tab. "b4" is among the enabled ones
  // below, since a level lock greys a button but does not hide it.
  EXPECT_THAT(Names(row->AllButtons()), testing::ElementsAre("c1", "a2", "a1", "a3", "b1", "b2", "b3", "b4", "b5"));
  EXPECT_THAT(Names(row->EnabledButtons()), testing::ElementsAre("c1", "a2", "a1", "b1", "b2", "b3", "b4"));
  EXPECT_FALSE(Button("a3")->Object().ActiveSelf());
  ASSERT_EQ(row->TabControllers().size(), 2u) << "ids 0 and 1; the disabled tab adds nothing";
  EXPECT_EQ(row->TabControllers()[0]->GetImage()->SpriteName(), "up_on") << "the first tab of an id, selected";
  EXPECT_EQ(row->TabControllers()[1]->GetImage()->SpriteName(), "more");
  EXPECT_EQ(Button("c1")->GetTabController(), row->TabControllers()[0]);

  // 128 wide, 8 apart inside a tab, 24 between tabs, 8 margin at both ends.
  const float w = 128;
  // Positions are those of a button's middle: 8 of margin and half of 128 make 72. The height
  // follows the same rule, measured down from the top, hence minus half of 144.
  EXPECT_FLOAT_EQ(Button("c1")->AnchoredPosition().x, 8 + w / 2);
  EXPECT_FLOAT_EQ(Button("a1")->AnchoredPosition().x - Button("a2")->AnchoredPosition().x, w + 8);
  EXPECT_FLOAT_EQ(Button("b1")->AnchoredPosition().x - Button("a1")->AnchoredPosition().x, w + 24);
  EXPECT_FLOAT_EQ(Button("c1")->AnchoredPosition().y, -144.0f / 2);
  const float contentWidth = view->Content()->Size().x;
  // Seven buttons in two groups have five gaps of 8 inside the groups, and the two end margins are
  // 8 as well: 896 + 56 + 24 = 976.
  EXPECT_FLOAT_EQ(contentWidth, 7 * w + 8 * (7 - 2 + 2) + 24);
  EXPECT_FLOAT_EQ(view->Content()->WorldRect().xMin, ViewLeft()) << "the row starts at the view's left edge";

  ButtonBase* a1 = Button("a1");
  EXPECT_EQ(TextOf(a1, "Name"), "a1");
  EXPECT_EQ(TextOf(a1, "Level"), "") << "level 0";
  EXPECT_EQ(TextOf(a1, "Value"), "1 ");
  EXPECT_EQ(TextOf(a1, "Buy/Price/Amount"), "10");
  EXPECT_TRUE(a1->UpgradeButtonControl()->Interactable());
}

TEST_F(BottomListTest, ATapBuysOnceStoresTheLevelAndRefreshesEveryRowAndAnUnaffordableTapDoesNothing) {
  ButtonBase* a1 = Button("a1");
  auto* item = dynamic_cast<UI::ListItems::UpgradeListItem*>(a1->GetListItem());
  int raised = 0;
  // Counts the raises, so that a tap handled twice would show as 2 even if the stored level came
  // out right.
  item->LevelIncreased().Subscribe([&] { ++raised; });
  // The run's purchase counter hears a player's tap, not only the automatic player.
  app::RunStats stats;
  app::RunCounters::Register(stats, world.Engine(), 1, [] { return 0.0; });
  // Reads the counter anew at each call, so the later checks see its current value. std::get
  // throws if the counter does not hold a 64-bit integer.
  const auto purchases = [&] { return std::get<std::int64_t>(*stats.Read(app::RunCounters::Purchases)); };
  TapBuy(a1);
  EXPECT_EQ(purchases(), 1);
  EXPECT_FLOAT_EQ(GameData::GetMoney(MoneyType::Money), 5);
  EXPECT_EQ(GameData::GetUpgradeLevel("a1"), 1);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(TextOf(a1, "Level"), "等级 1");
  // Prices between two listed levels lie on a straight line: from 10 at level 0 to 100 at level 5
  // is 18 a level, so level 1 costs 10 + 18 = 28.
  EXPECT_FALSE(a1->UpgradeButtonControl()->Interactable()) << "greyed out: 28 is more than 5";
  EXPECT_FALSE(Button("b1")->UpgradeButtonControl()->Interactable()) << "every row follows the balance";
  // Both rows waiting for a1's level heard of it, though the balance changed before the level.
  EXPECT_TRUE(Button("a3")->IsSetEnabled());
  EXPECT_TRUE(Button("b5")->IsSetEnabled());

  // Neither tap can buy: "a1" now costs 28 and "b1" 10, against a balance of 5. Balance, both
  // levels, the event count and the purchase counter must all stay as they were.
  TapBuy(a1);
  TapBuy(Button("b1"));
  EXPECT_FLOAT_EQ(GameData::GetMoney(MoneyType::Money), 5);
  EXPECT_EQ(GameData::GetUpgradeLevel("a1"), 1);
  EXPECT_EQ(GameData::GetUpgradeLevel("b1"), 0);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(purchases(), 1) << "a tap that buys nothing is no purchase";
}

TEST_F(BottomListTest, APurchaseMadeElsewhereRefreshesTheRowToo) {
  ButtonBase* a1 = Button("a1");
  // Goes to the item and past the button, and no frame is stepped before the checks, so the texts
  // and the newly shown button must follow within the call itself.
  a1->GetListItem()->OnButtonClick();  // as the automatic player buys
  EXPECT_EQ(TextOf(a1, "Level"), "等级 1");
  EXPECT_TRUE(Button("a3")->IsSetEnabled());
}

TEST_F(BottomListTest, EnterAnimationsQueueOneAfterAnotherAndNeverOverlap) {
  ButtonBase* a3 = Button("a3");
  ButtonBase* b1 = Button("b1");
  ButtonBase* b5 = Button("b5");
  // Taken before the tap, since the later checks measure how far the entering buttons push these
  // two along.
  const float b1Before = b1->AnchoredPosition().x;
  const float b4Before = Button("b4")->AnchoredPosition().x;
  TapBuy(Button("a1"));  // shows a3 and b5 in one tap
  // "a3" is in the list as soon as its animation is under way, while "b5" waits in the queue and
  // is still missing. The list therefore tells which sequences have begun, not which items are
  // enabled.
  EXPECT_THAT(Names(row->EnabledButtons()), testing::ElementsAre("c1", "a2", "a1", "a3", "b1", "b2", "b3", "b4"))
      << "b5 joins when its own sequence begins";
  ASSERT_TRUE(row->GetButtonsStateManager()->IsAnimating());
  EXPECT_FALSE(view->Enabled()) << "the row holds still while buttons move";

  // These flags gather what is true in single frames while the loop steps. `scrollFreeBetween`
  // needs one frame in which "a3" is fully visible, "b5" still inactive and the view enabled
  // again, so two animations run back to back without releasing the row would leave it false.
  bool b5ShownBeforeA3Done = false, scrollFreeBetween = false, a3Done = false;
  while (row->GetButtonsStateManager()->IsAnimating()) {
    world.Step();
    if (b5->Object().ActiveSelf() && a3->Alpha() < 1) b5ShownBeforeA3Done = true;
    if (a3->Alpha() >= 1 && !a3Done) a3Done = true;
    if (a3Done && !b5->Object().ActiveSelf() && view->Enabled()) scrollFreeBetween = true;
    // Measured in the world's own time, this limit ends the loop if the queue never empties.
    ASSERT_LT(world.Engine().Time().Time(), 5) << "animations never end";
  }
  EXPECT_FALSE(b5ShownBeforeA3Done);
  EXPECT_TRUE(scrollFreeBetween) << "the second starts after the first let the row go";
  EXPECT_TRUE(view->Enabled());
  EXPECT_THAT(Names(row->EnabledButtons()), testing::ElementsAre("c1", "a2", "a1", "a3", "b1", "b2", "b3", "b4", "b5"));
  EXPECT_FLOAT_EQ(a3->Alpha(), 1);
  EXPECT_FLOAT_EQ(b5->Alpha(), 1);
  EXPECT_FLOAT_EQ(a3->AnchoredPosition().x, Button("a1")->AnchoredPosition().x + 128 + 8);
  EXPECT_FLOAT_EQ(b1->AnchoredPosition().x, b1Before + 128 + 8) << "moved by the first only";
  // "b4" is first pushed 136 to the right by "a3", and "b5" then stands one more button and gap
  // after it: 272 from the old place of "b4". "b1" lies before "b5" and so moves only once.
  EXPECT_FLOAT_EQ(b5->AnchoredPosition().x, b4Before + 2 * (128 + 8));
  // Nine buttons in two groups have seven inner gaps, and two end margins make nine times 8: 1152
  // + 72 + 24 = 1248.
  EXPECT_FLOAT_EQ(view->Content()->Size().x, 9 * 128 + 8 * 9 + 24);
}

TEST_F(BottomListTest, ALeavingButtonFadesOutAndItsNeighboursCloseTheGap) {
  ButtonBase* a2 = Button("a2");
  ButtonBase* a1 = Button("a1");
  const float a2At = a2->AnchoredPosition().x;
  const float contentBefore = view->Content()->Size().x;
  // The unchecked cast holds because every item of this fixture is a TestUpgrade.
  auto* item = static_cast<TestUpgrade*>(a2->GetListItem());
  item->hidden = true;
  item->InvokeUIRefresh();
  // The button leaves the list at once, with its fade still to come, so neither list membership
  // nor the object's active state alone says whether the animation is over.
  EXPECT_THAT(Names(row->EnabledButtons()), testing::ElementsAre("c1", "a1", "b1", "b2", "b3", "b4"));
  // Half of the 0.2 seconds that the scene gives a state change, so the alpha must lie strictly
  // between its ends.
  world.RunFor(0.1);
  EXPECT_GT(a2->Alpha(), 0);
  EXPECT_LT(a2->Alpha(), 1);
  EXPECT_FLOAT_EQ(a1->AnchoredPosition().x, a2At + 136) << "the gap closes after the fade";
  // The result of the wait is not checked here; if the time ran out, the checks that follow would
  // find the button still active or its neighbour short of its place.
  world.RunUntil([&] { return !row->GetButtonsStateManager()->IsAnimating(); }, 2);
  EXPECT_FALSE(a2->Object().ActiveSelf());
  EXPECT_FLOAT_EQ(a1->AnchoredPosition().x, a2At);
  // One button and one gap less: 128 + 8 = 136.
  EXPECT_FLOAT_EQ(view->Content()->Size().x, contentBefore - 136);

  // Brings the same button back, which checks that its place is worked out from its neighbours:
  // "a2" has to land between "c1" and "a1", at the very position it left.
  item->hidden = false;
  item->InvokeUIRefresh();
  world.RunUntil([&] { return !row->GetButtonsStateManager()->IsAnimating(); }, 2);
  EXPECT_THAT(Names(row->EnabledButtons()), testing::ElementsAre("c1", "a2", "a1", "b1", "b2", "b3", "b4"))
      << "back after its nearest visible predecessor, not at the front";
  EXPECT_FLOAT_EQ(a2->AnchoredPosition().x, a2At);
  EXPECT_FLOAT_EQ(a1->AnchoredPosition().x, a2At + 136);
}

TEST_F(BottomListTest, TheSelectedTabFollowsTheRowWhenThePlayerScrollsIt) {
  UI::BottomList::TabsManager* tabs = row->GetTabsManager();
  const auto& controllers = row->TabControllers();
  EXPECT_EQ(tabs->CurrentSelectedTab(), controllers[0]);
  EXPECT_TRUE(controllers[0]->IsSelected());

  // Pulls the row 380 to the left, and the wait lets it coast and settle. The content is 976 wide
  // in a view of 464, so it can travel 512 at most, which puts its left edge at 76 - 512 = -436.
  Drag({480, 80}, {100, 80});
  world.RunFor(1.5);
  EXPECT_EQ(tabs->CurrentSelectedTab(), controllers[1]) << "the end of the row is in view";
  EXPECT_FALSE(controllers[0]->IsSelected());
  EXPECT_EQ(controllers[1]->GetImage()->SpriteName(), "more_on");

  Drag({100, 80}, {500, 80});
  world.RunFor(1.5);
  EXPECT_EQ(tabs->CurrentSelectedTab(), controllers[0]);

  // The wheel scrolls as well; with the row held still by an animation nothing changes.
  view->SetEnabled(false);
  // The same drag that selected the second tab above, now with the view switched off: the row must
  // not move, and so the selection must not either.
  Drag({480, 80}, {100, 80});
  world.RunFor(0.5);
  EXPECT_EQ(tabs->CurrentSelectedTab(), controllers[0]);
}

// A player's input, frame by frame: the row's left edge and the selected tab through a drag and
// its coasting, a tab tap and its scroll, a drag back, and the row held still as an animation
// does.
TEST_F(BottomListTest, TheRowAndTheSelectedTabMoveFrameByFrameAsTheyAlwaysHave) {
  const auto& controllers = row->TabControllers();
  // One entry per frame goes into both lists, so an index is a frame number in either of them.
  std::vector<float> xs;
  std::vector<int> tabs;
  // The only place in this test that steps the world, so no frame goes unrecorded. A selected tab
  // that is not among the controllers would be stored as 2, one past the last index, and fail the
  // comparison at the end.
  const auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      world.Step();
      xs.push_back(view->Content()->WorldRect().xMin);
      const auto at = std::find(controllers.begin(), controllers.end(), row->GetTabsManager()->CurrentSelectedTab());
      tabs.push_back(static_cast<int>(at - controllers.begin()));
    }
  };
  auto& events = platform::ui::UiSystem::Of(world.Engine()).Events();
  // Unlike the fixture's Drag, the release gets no frame of its own: it is handled in the first
  // frame of whatever runs next. Each drag thus records eleven frames, one for the press and ten
  // for the moves.
  const auto drag = [&](Vector2 from, Vector2 to) {
    events.PointerDown(from);
    run(1);
    for (int i = 1; i <= 10; ++i) {
      events.PointerMove(from + (to - from) * (static_cast<float>(i) / 10));
      run(1);
    }
    events.PointerUp(to);
  };
  // Each move is 28 wide. The first one does not shift the row yet, so the ten moves bring it from
  // 76 to 76 - 9 * 28 = -176. After the release it coasts past its end at -436 to about -452.6 and
  // springs back.
  drag({480, 80}, {200, 80});
  run(90);
  const platform::Rect tab = controllers[0]->Object().GetComponent<platform::ui::RectTransform>()->WorldRect();
  // The tap on the first tab scrolls the row from -436 to 76 in 24 equal steps of about 21.33,
  // which is the designer's 0.4 seconds. The rest of the 40 frames shows that it stays there.
  events.PointerDown({(tab.xMin + tab.xMax) / 2, (tab.yMin + tab.yMax) / 2});
  events.PointerUp({(tab.xMin + tab.xMax) / 2, (tab.yMin + tab.yMax) / 2});
  run(40);
  // A slower drag of 10 per move, from 76 to -14, then coasting that is still under way after 90
  // frames at about -239.77.
  drag({200, 80}, {100, 80});
  run(90);
  // Switching the view off stops the coasting at once, and the drag made meanwhile leaves no
  // trace. After it is switched on again the row keeps its place: neither the old speed nor the
  // missed drag is made up for.
  view->SetEnabled(false);
  drag({100, 80}, {400, 80});
  run(10);
  view->SetEnabled(true);
  run(10);
  // Recorded when the follow step and the view's bounds ran every frame.
  const std::vector<float> expected{
      76.0f,      76.0f,      48.0f,      20.0f,      -8.0f,      -36.0f,     -64.0f,     -92.0f,     -120.0f,
      -148.0f,    -176.0f,    -197.8325f, -218.9483f, -239.371f,  -259.1234f, -278.2274f, -296.7043f, -314.5748f,
      -331.8588f, -348.5753f, -364.7432f, -380.3804f, -395.5043f, -410.1317f, -424.2791f, -437.962f,  -447.6808f,
      -451.7345f, -452.5532f, -451.6448f, -449.9222f, -447.9197f, -445.9343f, -444.1171f, -442.532f,  -441.1935f,
      -440.0892f, -439.1937f, -438.4774f, -437.9106f, -437.4661f, -437.1201f, -436.8524f, -436.6465f, -436.4889f,
      -436.3687f, -436.2773f, -436.2081f, -436.1559f, -436.1165f, -436.087f,  -436.0648f, -436.0482f, -436.0461f,
      -436.044f,  -436.0421f, -436.0402f, -436.0384f, -436.0367f, -436.035f,  -436.0334f, -436.032f,  -436.0306f,
      -436.0292f, -436.028f,  -436.0267f, -436.0256f, -436.0244f, -436.0233f, -436.0223f, -436.0213f, -436.0203f,
      -436.0194f, -436.0186f, -436.0177f, -436.0169f, -436.0162f, -436.0154f, -436.0148f, -436.0141f, -436.0135f,
      -436.0129f, -436.0123f, -436.0118f, -436.0112f, -436.0107f, -436.0103f, -436.0098f, -436.0094f, -436.009f,
      -436.0085f, -436.0082f, -436.0078f, -436.0074f, -436.0071f, -436.0068f, -436.0065f, -436.0062f, -436.0059f,
      -436.0057f, -436.0054f, -414.6719f, -393.3383f, -372.0048f, -350.6711f, -329.3376f, -308.0041f, -286.6705f,
      -265.3369f, -244.0034f, -222.6699f, -201.3362f, -180.0027f, -158.6692f, -137.3356f, -116.002f,  -94.6684f,
      -73.3349f,  -52.0013f,  -30.6678f,  -9.3341f,   11.9995f,   33.3331f,   54.6666f,   76.0f,      76.0f,
      76.0f,      76.0f,      76.0f,      76.0f,      76.0f,      76.0f,      76.0f,      76.0f,      76.0f,
      76.0f,      76.0f,      76.0f,      76.0f,      76.0f,      76.0f,      76.0f,      76.0f,      66.0f,
      56.0f,      46.0f,      36.0f,      26.0f,      16.0f,      6.0f,       -4.0f,      -14.0f,     -21.7973f,
      -29.3387f,  -36.6325f,  -43.6869f,  -50.5098f,  -57.1087f,  -63.491f,   -69.6638f,  -75.6341f,  -81.4083f,
      -86.993f,   -92.3944f,  -97.6185f,  -102.6711f, -107.5579f, -112.2843f, -116.8555f, -121.2767f, -125.5528f,
      -129.6885f, -133.6885f, -137.5571f, -141.2988f, -144.9177f, -148.4178f, -151.803f,  -155.0771f, -158.2437f,
      -161.3063f, -164.2685f, -167.1334f, -169.9043f, -172.5842f, -175.1762f, -177.6831f, -180.1077f, -182.4527f,
      -184.7207f, -186.9143f, -189.0359f, -191.0879f, -193.0724f, -194.9919f, -196.8484f, -198.6439f, -200.3805f,
      -202.0601f, -203.6845f, -205.2556f, -206.7751f, -208.2449f, -209.6663f, -211.0411f, -212.3708f, -213.6568f,
      -214.9006f, -216.1036f, -217.2671f, -218.3924f, -219.4807f, -220.5333f, -221.5514f, -222.5361f, -223.4884f,
      -224.4095f, -225.3004f, -226.162f,  -226.9954f, -227.8013f, -228.5808f, -229.3347f, -230.0639f, -230.7692f,
      -231.4513f, -232.111f,  -232.7491f, -233.3662f, -233.9631f, -234.5403f, -235.0986f, -235.6387f, -236.1609f,
      -236.6661f, -237.1547f, -237.6272f, -238.0842f, -238.5262f, -238.9537f, -239.3672f, -239.7671f, -239.7671f,
      -239.7671f, -239.7671f, -239.7671f, -239.7671f, -239.7671f, -239.7671f, -239.7671f, -239.7671f, -239.7671f,
      -239.7671f, -239.7671f, -239.7671f, -239.7671f, -239.7671f, -239.7671f, -239.7671f, -239.7671f, -239.7671f,
      -239.7671f, -239.7671f, -239.7671f, -239.7671f, -239.7671f, -239.7671f, -239.7671f, -239.7671f, -239.7671f,
      -239.7671f, -239.7671f, -239.7671f,
  };
  // The lengths are compared first, so the loop cannot read past the table: 11 + 90 + 40 + 11 + 90
  // + 11 + 10 + 10 = 273 frames. A step added above needs its frames in the table too. The
  // selection below changes at frame 16 with the row at -296.7, and changes back at frame 109 with
  // it at -244.
  ASSERT_EQ(xs.size(), expected.size());
  for (std::size_t i = 0; i < xs.size(); ++i) ASSERT_NEAR(xs[i], expected[i], 5e-4f) << "frame " << i;
  // The selected tab: the first, the second from frame 16 as the drag carries the row along, and
  // the first again from frame 109, on the way back after the tap on it.
  for (std::size_t i = 0; i < tabs.size(); ++i) ASSERT_EQ(tabs[i], i < 16 ? 0 : i < 109 ? 1 : 0) << "frame " << i;
}

TEST_F(BottomListTest, ATabTapScrollsItsFirstButtonToTheLeftEdgeOverTheDesignersTime) {
  const auto& controllers = row->TabControllers();
  ButtonBase* b1 = Button("b1");
  const float start = Left(b1);
  // The first button keeps the row's margin of 8 from the edge of the view, so "b1" has to travel
  // from 508 to 84.
  const float goal = ViewLeft() + 8;
  const platform::Rect tab = controllers[1]->Object().GetComponent<platform::ui::RectTransform>()->WorldRect();
  Tap({(tab.xMin + tab.xMax) / 2, (tab.yMin + tab.yMax) / 2});
  // The tap has already used one frame, which is taken off so that exactly half of the scroll time
  // has passed. The tolerance of 12 is less than one frame's travel, 424 / 24 or about 17.7.
  world.RunFor(0.2 - testing_support::TestWorld::FrameTime);
  EXPECT_NEAR(Left(b1), start + (goal - start) * 0.5f, 12) << "halfway at half the time (a straight curve)";
  world.RunFor(0.25);
  EXPECT_NEAR(Left(b1), goal, 0.01);
  world.Step();
  EXPECT_EQ(row->GetTabsManager()->CurrentSelectedTab(), controllers[1]);

  const platform::Rect first = controllers[0]->Object().GetComponent<platform::ui::RectTransform>()->WorldRect();
  Tap({(first.xMin + first.xMax) / 2, (first.yMin + first.yMax) / 2});
  world.RunFor(0.5);
  EXPECT_NEAR(view->Content()->WorldRect().xMin, ViewLeft(), 0.01) << "the first tab: the row's start";
  EXPECT_EQ(row->GetTabsManager()->CurrentSelectedTab(), controllers[0]);
}

TEST_F(BottomListTest, ALevelLockedUpgradeShowsItsLevelAsPriceAndCannotBeBought) {
  // Enough for any price of the fixture, so only the level lock can be what stops the purchase.
  GameData::SetMoney(1000, MoneyType::Money);
  world.Step();
  ButtonBase* b4 = Button("b4");
  // The required level takes the place of the price, and the value text is emptied and the coin
  // hidden along with it.
  EXPECT_EQ(TextOf(b4, "Buy/Price/Amount"), "lvl 7");
  EXPECT_EQ(TextOf(b4, "Value"), "");
  EXPECT_FALSE(b4->UpgradeButtonControl()->Interactable());
  SceneObject* lock = b4->UpgradeButtonControl()->Object().FindChild("Lock");
  ASSERT_NE(lock, nullptr);
  EXPECT_TRUE(lock->ActiveSelf());
  EXPECT_FALSE(b4->UpgradeButtonControl()->Object().FindChild("Price")->FindChild("Coin")->ActiveSelf());

  // Scrolled into view, a tap on it changes nothing.
  const platform::Rect tab =
      row->TabControllers()[1]->Object().GetComponent<platform::ui::RectTransform>()->WorldRect();
  Tap({(tab.xMin + tab.xMax) / 2, (tab.yMin + tab.yMax) / 2});
  world.RunFor(0.5);
  TapBuy(b4);
  EXPECT_FLOAT_EQ(GameData::GetMoney(MoneyType::Money), 1000);
  EXPECT_EQ(GameData::GetUpgradeLevel("b4"), 0);
  // A direct call cannot get round the lock either.
  b4->UpgradeButtonControl()->OnClick().Raise();
  EXPECT_FLOAT_EQ(GameData::GetMoney(MoneyType::Money), 1000);
}

// A last tab (id 3) of two items asking for their own template: "s1" names the wide button and
// waits for player level 3; "s2" names none.
class SmelterButtonRowTest : public BottomListTest {
 protected:
  // The tab's text goes to the base constructor, which writes it as the last file of the list
  // before loading. "s2" sets the flag but names no template, which is the case for the fallback.
  SmelterButtonRowTest()
      : BottomListTest(TabFile(3, "smelt",
                               {Item("s1", 0,
                                     R"("useCustomButtonTemplate": true, "buttonTemplate": "#Smelter Button",
                                        "levelLockSettings": [{"upgradeLevel": 0, "requiredLevel": 3}])"),
                                Item("s2", 1, R"("useCustomButtonTemplate": true)")})) {}

  // Coin and Amount lie one level deeper, under Price; other names are direct children of the buy
  // button. A missing part records a failure and returns the buy button's own object, so the
  // reference stays valid.
  SceneObject& Part(ButtonBase* b, const std::string& name) const {
    SceneObject* buy = &b->UpgradeButtonControl()->Object();
    SceneObject* o =
        name == "Coin" || name == "Amount" ? buy->FindChild("Price")->FindChild(name) : buy->FindChild(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? *o : *buy;
  }
  platform::ui::TextAnchor PriceAlignment(ButtonBase* b) const {
    return Part(b, "Price").GetComponent<platform::ui::HorizontalLayoutGroup>()->ChildAlignment();
  }
};

TEST_F(SmelterButtonRowTest, AnItemsOwnTemplateBuildsItsButtonAndAMissingOneFallsBackToTheDefault) {
  ButtonBase* s1 = Button("s1");
  ButtonBase* s2 = Button("s2");
  EXPECT_NE(dynamic_cast<UI::BottomList::Buttons::SmelterButton*>(s1), nullptr);
  EXPECT_NE(dynamic_cast<UpgradeButton*>(s2), nullptr) << "the flag without a template gets the default";
  EXPECT_FLOAT_EQ(s1->Size().x, 264);
  // From middle to middle: half of 128, the gap of 24 between tabs and half of 264 make 220. The
  // next distance is 132 + 8 + 64 = 204, the gap inside a tab being 8.
  EXPECT_FLOAT_EQ(s1->AnchoredPosition().x - Button("b4")->AnchoredPosition().x, 128.0f / 2 + 24 + 264.0f / 2)
      << "the wide button is laid out by its own width";
  EXPECT_FLOAT_EQ(s2->AnchoredPosition().x - s1->AnchoredPosition().x, 264.0f / 2 + 8 + 128.0f / 2);
  // The right edge of "s2" and the end margin: 1328 + 64 + 8 = 1400, while counting nine buttons
  // at the default width would come out too short.
  EXPECT_FLOAT_EQ(view->Content()->Size().x, s2->AnchoredPosition().x + 128.0f / 2 + 8)
      << "the row is sized by its buttons' own widths, so the last one can be scrolled into view";
  EXPECT_EQ(TextOf(s1, "Name"), "s1");
}

TEST_F(SmelterButtonRowTest, ASmelterButtonShowsTheLockUntilThePlayersLevelAllowsThePurchase) {
  ButtonBase* s1 = Button("s1");
  // Player level 1 of 3.
  EXPECT_EQ(TextOf(s1, "Buy/Price/Amount"), "lvl 3");
  EXPECT_TRUE(Part(s1, "Lock").ActiveSelf());
  EXPECT_FALSE(Part(s1, "Coin").ActiveSelf()) << "no coin beside a level, which would read as a price";
  EXPECT_EQ(Part(s1, "Picture").GetComponent<platform::ui::Image>()->SpriteName(), "ui_lock");
  EXPECT_EQ(PriceAlignment(s1), platform::ui::TextAnchor::MiddleRight);
  EXPECT_FALSE(s1->UpgradeButtonControl()->Interactable());

  // The new level is followed by an explicit refresh of this one button. The wait after it is
  // needed because the lock is switched off only when its fade has ended.
  GameData::SetLevel(3);
  s1->Refresh();
  world.RunFor(0.3);
  EXPECT_EQ(TextOf(s1, "Buy/Price/Amount"), "10");
  EXPECT_FALSE(Part(s1, "Lock").ActiveSelf()) << "faded out and switched off";
  EXPECT_TRUE(Part(s1, "Coin").ActiveSelf());
  EXPECT_EQ(Part(s1, "Picture").GetComponent<platform::ui::Image>()->SpriteName(), "ui_lock")
      << "not owned yet: still the lock picture";
  EXPECT_TRUE(s1->UpgradeButtonControl()->Interactable());

  s1->UpgradeButtonControl()->OnClick().Raise();  // the tap, wherever the row is scrolled
  // The 15 of the base fixture cover the price of 10, so the level was the only obstacle.
  EXPECT_EQ(GameData::GetUpgradeLevel("s1"), 1);
  EXPECT_FALSE(Part(s1, "Picture").ActiveSelf()) << "owned, and the item has no buy picture of its own";
  EXPECT_EQ(PriceAlignment(s1), platform::ui::TextAnchor::MiddleCenter);
}

// The game's own assets, bottom list included.
class BottomListGameSceneTest : public ::testing::Test {
 protected:
  BottomListGameSceneTest() {
    const std::filesystem::path source = std::filesystem::path(OREWORKS_SOURCE_DIR) / "assets";
    // The tests work on a copy, so nothing they load or write touches the source tree. The scene
    // is then parsed and written out again over the copied file.
    std::filesystem::copy(source, folder.Path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    platform::Json scene = platform::Json::parse(ReadSource("assets/scene.json"), nullptr, true, true);
    folder.Write("scene.json", scene.dump(2));

    platform::Registry registry;
    scene::GameScene::RegisterAll(registry);
    platform::Engine& engine = world.Engine();
    // A player far enough on that no level lock holds a purchase back.
    engine.Store().SetInt("CurrentLevel", 50);
    // The last argument runs with the loaded settings and sets up the physics and drawing layers
    // from them. The physics setup is required, while the render setup is looked up and skipped
    // when there is none.
    platform::DesignerData::Load(engine, registry, folder.Path(), "assets", [&engine](platform::SettingsStore& s) {
      platform::PhysicsWorld::Of(engine).GetLayers().Configure(s.Get<platform::PhysicsSetup>().ToLayerSetup());
      if (const auto* render = s.Find<platform::RenderSetup>())
        platform::RenderWorld::Of(engine).Layers().Set(render->sortingLayers);
    });
    // Neither waits for the row to be built nor checks that it was found; each test waits for the
    // logo first and makes its own assertions.
    row = engine.GetScene().FindObjectOfType<ButtonsRowController>();
  }

  testing_support::TestWorld world;
  testing_support::AssetsFolder folder{"bottomlist-game"};
  ButtonsRowController* row = nullptr;
};

TEST_F(BottomListGameSceneTest, TheGamesTabsFillTheRowAndItsFirstOreTypeCanBeBought) {
  ASSERT_NE(row, nullptr);
  // The start-up logo covers the screen, and catches taps, until it has faded.
  ASSERT_TRUE(world.RunUntil(Game::Preloader::HasLogoHided, 5));
  ASSERT_TRUE(row->IsBuilt());
  ASSERT_EQ(row->TabControllers().size(), 4u) << "upgrades, press, smelters, and boosters with offers";
  const auto& settings = platform::SettingsStore::Of(world.Engine());
  const auto& tabs = settings.Get<Settings::UI::Tabs::TabsSettings>();
  std::size_t items = 0;
  // Counts the items of every listed tab, enabled or not, so the equality holds only as long as no
  // tab with items is switched off in the game's data.
  for (const auto* tab : tabs.Tabs()) items += tab->GetTabItems().size();
  EXPECT_EQ(row->AllButtons().size(), items);
  EXPECT_EQ(row->GetTabsManager()->CurrentSelectedTab(), row->TabControllers()[0]);

  // Every shown button carries a name from the data, the shared looks' Chinese ones included.
  bool sharedLook = false;
  // Looks for one particular name from the shared looks; finding it shows that those settings
  // reach the buttons and not only the names written on the items themselves.
  for (const ButtonBase* b : row->EnabledButtons()) {
    EXPECT_FALSE(b->Object().Name().empty());
    if (b->Object().Name() == "出矿速度") sharedLook = true;
  }
  EXPECT_TRUE(sharedLook);

  // Each priced button's picture stands where the template puts it: inside its buy button, at the left.
  for (ButtonBase* b : row->EnabledButtons()) {
    // Items without a price text are passed over.
    if (b->GetListItem()->PriceText().empty()) continue;
    const auto& buy = *b->UpgradeButtonControl()->Object().GetComponent<platform::ui::RectTransform>();
    const auto& picture = *buy.Object().FindChild("Picture")->GetComponent<platform::ui::RectTransform>();
    EXPECT_EQ(picture.AnchoredPosition(), (Vector2{4, 1})) << b->Object().Name();
    const platform::Rect p = picture.WorldRect();
    const platform::Rect r = buy.WorldRect();
    // The right edge is held against the middle of the buy button, so the picture must lie wholly
    // in its left half.
    EXPECT_TRUE(p.xMin >= r.xMin && p.xMax <= r.Center().x && p.yMin >= r.yMin && p.yMax <= r.yMax)
        << b->Object().Name();
  }

  // The first button is the cheapest way in; with money for it, a tap on it buys it.
  ButtonBase* first = row->EnabledButtons().front();
  auto* item = dynamic_cast<UI::ListItems::UpgradeListItem*>(first->GetListItem());
  ASSERT_NE(item, nullptr);
  // Price and level are read before the tap, since the same call answers for the next level
  // afterwards. With one more than the price in hand, a balance of 1 shows that exactly the
  // announced price was taken.
  const float price = item->CurrentLevelUpgrade().PriceOfLevelUp();
  const int level = item->CurrentLevelUpgrade().Level();
  GameData::SetMoney(price + 1, MoneyType::Money);
  world.Step();
  ASSERT_TRUE(first->UpgradeButtonControl()->IsInteractable());
  const platform::Rect r =
      first->UpgradeButtonControl()->Object().GetComponent<platform::ui::RectTransform>()->WorldRect();
  auto& events = platform::ui::UiSystem::Of(world.Engine()).Events();
  const Vector2 at{(r.xMin + r.xMax) / 2, (r.yMin + r.yMax) / 2};
  // The height is measured from the bottom of the screen, so a small value means low down.
  EXPECT_LT(at.y, 164) << "the row stands in the bottom panel";
  events.PointerDown(at);
  events.PointerUp(at);
  world.Step();
  EXPECT_EQ(item->CurrentLevelUpgrade().Level(), level + 1);
  EXPECT_NEAR(GameData::GetMoney(MoneyType::Money), 1, 1e-3);
}

// Each kind of purchase reaches its machine at once: gravity in the same frame, a new ore type
// into the spawns, a stronger press at its next strike.
TEST_F(BottomListGameSceneTest, EveryKindOfPurchaseChangesTheMachineAtOnce) {
  ASSERT_TRUE(world.RunUntil(Game::Preloader::HasLogoHided, 5));
  platform::Engine& engine = world.Engine();
  auto* pieces = engine.GetScene().FindObjectOfType<Game::Pieces::PiecesController>();
  auto* press = engine.GetScene().FindObjectOfType<Game::Press::PressManager>();
  ASSERT_NE(pieces, nullptr);
  ASSERT_NE(press, nullptr);
  // Enough to keep money from standing in the way of the three purchases below.
  GameData::SetMoney(1e6, MoneyType::Money);
  world.Step();
  // Finds the item by its store key among all buttons, hidden ones too, and raises the click
  // directly, so it does not matter where the row is scrolled. It checks that both the item and
  // the store went up by exactly one level. The returned item already stands at its new level, so
  // its Value is the one just bought.
  const auto buy = [&](const std::string& key) -> UI::ListItems::UpgradeListItem& {
    for (ButtonBase* b : row->AllButtons())
      if (auto* item = dynamic_cast<UI::ListItems::UpgradeListItem*>(b->GetListItem());
          item && item->GetPrefsKey() == key) {
        const int level = item->CurrentLevelUpgrade().Level();
        b->UpgradeButtonControl()->OnClick().Raise();
        EXPECT_EQ(item->CurrentLevelUpgrade().Level(), level + 1) << key;
        EXPECT_EQ(GameData::GetUpgradeLevel(key), level + 1) << key << " is kept in the store";
        return *item;
      }
    ADD_FAILURE() << "no button for " << key;
    return dynamic_cast<UI::ListItems::UpgradeListItem&>(*row->AllButtons().front()->GetListItem());
  };

  const float gravity = buy("Gravity").CurrentLevelUpgrade().Value();
  // Compared without a frame in between, so the purchase itself must have changed the world's
  // gravity. The upgrade's value is a positive strength and the pull points down, hence the sign.
  EXPECT_FLOAT_EQ(platform::PhysicsWorld::Of(engine).Gravity().y, -gravity);

  const std::size_t types = pieces->ActivePieceTypes().size();
  buy("piecesUpgrades1");
  // The type joins the active ones at once, but a piece of it has to be spawned first, so the next
  // check runs frames for up to 20 seconds.
  EXPECT_EQ(pieces->ActivePieceTypes().size(), types + 1);
  EXPECT_TRUE(world.RunUntil([&] { return pieces->CountPieces(1) > 0; }, 20)) << "a copper ball drops";

  const float force = buy("PressStrength").CurrentLevelUpgrade().Value();
  float struck = 0;
  // Subscribed after the purchase, so only strikes made with the new strength are heard. Zero
  // stands for no strike yet and ends the wait as soon as a force arrives.
  press->PressCrush.Subscribe([&](float f) { struck = f; });
  ASSERT_TRUE(world.RunUntil([&] { return struck != 0; }, 5));
  EXPECT_FLOAT_EQ(struck, force);
}

// The buy button reads at a glance: grey while its item cannot be bought, its own green when it
// can, pressed while held; a not-opened item shows the unlock picture beside its price and is
// bought like any other, and the purchase flashes the button and pops the item's picture.
TEST_F(BottomListGameSceneTest, ABuyButtonShowsWhetherItCanBeBoughtIsPressedAndAnswersThePurchase) {
  ASSERT_TRUE(world.RunUntil(Game::Preloader::HasLogoHided, 5));
  ButtonBase* copper = nullptr;
  // Searches the enabled buttons only, so the ore type must be on show although it has not been
  // opened yet.
  for (ButtonBase* b : row->EnabledButtons())
    if (b->GetListItem()->GetPrefsKey() == "piecesUpgrades1") copper = b;
  ASSERT_NE(copper, nullptr) << "the second ore type, not opened yet";
  auto& item = dynamic_cast<UI::ListItems::UpgradeListItem&>(*copper->GetListItem());
  ASSERT_TRUE(item.IsLocked());
  platform::ui::Button& buy = *copper->UpgradeButtonControl();
  auto& face = *buy.Object().GetComponent<platform::ui::Image>();
  auto& picture = *buy.Object().FindChild("Picture")->GetComponent<platform::ui::Image>();
  SceneObject& flash = *copper->Object().FindChild("Flash");
  SceneObject& icon = *copper->Object().FindChild("Icon");

  // A balance of zero rules the purchase out whatever the item costs, and the frame lets the
  // button follow the new balance.
  GameData::SetMoney(0, MoneyType::Money);
  world.Step();
  EXPECT_EQ(face.OverrideSprite(), "ui_buy_button_disabled") << "greyed out";
  EXPECT_EQ(picture.SpriteName(), "ui_unlock");
  EXPECT_TRUE(picture.Object().ActiveInHierarchy());

  // Exactly the price is given: that must be enough to enable the button, and it leaves nothing
  // for the next level, which the greyed button at the end relies on.
  const float price = item.CurrentLevelUpgrade().PriceOfLevelUp();
  GameData::SetMoney(price, MoneyType::Money);
  world.Step();
  EXPECT_EQ(face.OverrideSprite(), "") << "its own picture while it can be bought";
  EXPECT_EQ(picture.SpriteName(), "ui_unlock") << "affordable and not opened: unlock for this price";

  const platform::Rect r = buy.Object().GetComponent<platform::ui::RectTransform>()->WorldRect();
  const Vector2 at = r.Center();
  auto& events = platform::ui::UiSystem::Of(world.Engine()).Events();
  // Press and release get a frame each here, so the pressed picture can be seen, and the inactive
  // flash in between shows that the purchase happens on the release.
  events.PointerDown(at);
  world.Step();
  EXPECT_EQ(face.OverrideSprite(), "ui_buy_button_pressed");
  EXPECT_FALSE(flash.ActiveSelf());
  events.PointerUp(at);
  world.Step();
  ASSERT_EQ(item.CurrentLevelUpgrade().Level(), 1) << "bought";
  EXPECT_TRUE(flash.ActiveSelf()) << "the purchase flashes the button";
  EXPECT_GT(flash.GetComponent<platform::ui::Image>()->GetColor().a, 0.3f);
  // The picture's growth is looked for a little into its animation, at more than a tenth over its
  // size; the longer wait that follows lets both effects run out.
  world.RunFor(0.05);
  EXPECT_GT(icon.GetTransform().LocalScale().x, 1.1f) << "and pops the item's picture";
  world.RunFor(0.5);
  EXPECT_FALSE(flash.ActiveSelf()) << "briefly";
  EXPECT_FLOAT_EQ(icon.GetTransform().LocalScale().x, 1);
  EXPECT_EQ(face.OverrideSprite(), "ui_buy_button_disabled") << "the money is spent";
  EXPECT_NE(picture.SpriteName(), "ui_unlock") << "opened";

  // The next purchase flashes again: the faded flash is not left switched off.
  GameData::SetMoney(item.CurrentLevelUpgrade().PriceOfLevelUp(), MoneyType::Money);
  world.Step();
  // Raised on the button directly this time; what is tested is the effect of a purchase, not the
  // touch.
  buy.OnClick().Raise();
  world.Step();
  const auto* again = flash.GetComponent<platform::ui::Image>();
  EXPECT_TRUE(again->IsActiveAndEnabled());
  EXPECT_GT(again->GetColor().a, 0.3f);
}

TEST(BottomListSprites, EverySpriteTheListNamesHasItsFile) {
  // Puts all the JSON into one long text and searches it as text, so a name is found at any depth
  // without knowing the structure around it.
  std::string text = std::string(BottomListObject) + BottomListTemplates + ReadSource("assets/scene.json");
  for (const char* settings : {"ButtonsSettings", "UpgradeSettings", "PressVariationsSettings", "TabsSettings"})
    text += ReadSource(std::string("assets/settings/") + settings + ".json");
  // Interface pictures by prefix, and the pictures the list's designer data names by field.
  std::vector<std::string> names;
  // Each opening is matched letter for letter, including the single space after the colon, so data
  // written with other spacing would not be found.
  for (const std::string opening : {"\"ui_", "\"upgradeImage\": \"", "\"tabSprite\": \"", "\"selectedTabSprite\": \"",
                                    "\"buttonImage\": \"", "\"priceImage\": \""}) {
    // The first opening is itself part of the name, so only its quote is skipped: "ui_panel" in
    // quotes gives ui_panel. The others are skipped whole, leaving just the field's value.
    const std::size_t skip = opening == "\"ui_" ? 1 : opening.size();
    // Goes on one character after each match until none is left. A field whose value begins with
    // ui_ is found under two openings and simply checked twice.
    for (std::size_t at = text.find(opening); at != std::string::npos; at = text.find(opening, at + 1)) {
      std::string name = text.substr(at + skip, text.find('"', at + skip) - at - skip);
      // The button components' fields of the same names hold references to their parts.
      if (!name.empty() && name.front() != '.' && name.front() != '/') names.push_back(std::move(name));
    }
  }
  // Guards against a search that finds next to nothing, in which case the loop below would pass
  // without having checked a file.
  ASSERT_GT(names.size(), 20u);
  for (const std::string& name : names)
    EXPECT_TRUE(
        std::filesystem::exists(std::filesystem::path(OREWORKS_SOURCE_DIR) / "assets/sprites" / (name + ".svg")))
        << name;
}

}  // namespace

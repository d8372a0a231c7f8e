// The bottom list's buttons and the money counter as a player reads them: laid out with the real
// font, every text of every button fits its place and leaves every picture on the button clear,
// at every level of every table and at every length of number the abbreviation writes.
#include "core/AbbrevationUtility.h"
#include "core/GameData.h"
#include "core/Preloader.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Texts.h"
#include "platform/data/DesignerData.h"
#include "platform/data/PhysicsSetup.h"
#include "platform/data/Registry.h"
#include "platform/data/SettingsStore.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Font.h"
#include "platform/render/NullBackend.h"
#include "platform/render/RenderSetup.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "progression/BoostersSettings.h"
#include "progression/EarningsDialog.h"
#include "progression/ListItem.h"
#include "progression/RareOreRewardedListItem.h"
#include "progression/UpgradeListItem.h"
#include "scene/GameScene.h"
#include "support/Cjk.h"
#include "support/TestWorld.h"
#include "ui/BoosterIndicatorsManager.h"
#include "ui/BottomList/ButtonBase.h"
#include "ui/BottomList/ButtonsRowController.h"
#include "ui/BottomList/UpgradeButton.h"
#include "ui/MoneyController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::Rect;
using platform::SceneObject;
using platform::Vector2;
using platform::ui::Image;
using platform::ui::RectTransform;
using platform::ui::Text;
using UI::BottomList::Buttons::ButtonBase;
using UI::BottomList::Buttons::ButtonsRowController;

// Canvas scales of a small window (1366 x 768 screen), the reference size and a HiDPI screen:
// the font is rasterised at each, and hinting makes widths differ between them.
constexpr float Scales[] = {0.74f, 1.0f, 2.0f};
constexpr float Slack = 0.5f;  // canvas units; rounding of the layout

// An item that shows whatever it is given, to put every length of number on a button.
class FixedItem final : public UI::ListItems::ListItem {
 public:
  std::string level, value, price;
  bool locked = false;
  int lockLevel = 0;
  void Look(const UI::ListItems::ListItem& like) {
    upgradeName = like.UpgradeName();
    upgradeImage = like.UpgradeImage();
    buttonImage = "ui_arrow";  // the widest case: a picture beside every price
    priceImage = "coin";
  }
  std::string LevelText() const override { return level; }
  std::string ValueText() const override { return value; }
  std::string PriceText() const override { return price; }
  bool IsAvailable() const override { return true; }
  bool IsPurchasable() const override { return false; }
  bool IsLocked() const override { return locked; }
  int CurrentLockLevel() const override { return lockLevel; }
  std::string GetPrefsKey() const override { return {}; }
  void OnButtonClick() override {}
  void SetButtonSettings(const Settings::UI::Tabs::ButtonsSettings&) override {}
};

// Every distinct text the game writes for amounts from 0.01 to 10^30: digits of every kind
// (1.11, 22.2K, 999.9M, ...) before every suffix.
std::vector<std::string> NumberTexts(bool prices) {
  std::set<std::string> texts;
  for (int e = prices ? 0 : -2; e <= 30; ++e) {
    const double magnitude = std::pow(10.0, e);
    for (int d = 1; d <= 9; ++d) {
      for (const double mantissa : {d * 1.11111, d + 0.99999}) {
        const auto x = static_cast<float>(mantissa * magnitude);
        texts.insert(prices ? Utilities::AbbrevationUtility::AbbreviateNumber(x, true)
                            : UI::ListItems::UpgradeListItem::NumberText(x));
      }
    }
  }
  return {texts.begin(), texts.end()};
}

Rect ToWorld(const RectTransform& r, const Rect& local) {
  const Rect own = r.GetRect();
  const Rect world = r.WorldRect();
  const float sx = own.Width() > 0 ? world.Width() / own.Width() : 1;
  const float sy = own.Height() > 0 ? world.Height() / own.Height() : 1;
  return {world.xMin + (local.xMin - own.xMin) * sx, world.yMin + (local.yMin - own.yMin) * sy,
          world.xMin + (local.xMax - own.xMin) * sx, world.yMin + (local.yMax - own.yMin) * sy};
}

bool Inside(const Rect& inner, const Rect& outer, float slack) {
  return inner.xMin >= outer.xMin - slack && inner.xMax <= outer.xMax + slack && inner.yMin >= outer.yMin - slack &&
         inner.yMax <= outer.yMax + slack;
}

Rect Shrunk(const Rect& r, float by) { return {r.xMin + by, r.yMin + by, r.xMax - by, r.yMax - by}; }

template <typename T>
void Collect(SceneObject& object, std::vector<T*>& out) {
  if (!object.ActiveInHierarchy()) return;
  if (T* c = object.GetComponent<T>(); c && c->IsActiveAndEnabled()) out.push_back(c);
  for (std::size_t i = 0; i < object.ChildCount(); ++i) Collect(object.Child(i), out);
}

std::string Describe(const Rect& r) {
  std::ostringstream s;
  s << r.Width() << " x " << r.Height() << " at (" << r.xMin << ", " << r.yMin << ")";
  return s.str();
}

class ButtonLayoutTest : public ::testing::Test {
 protected:
  ButtonLayoutTest() {
    font = platform::Font::Open(backend);
    platform::Engine& engine = world.Engine();
    platform::RenderWorld::Of(engine).SetTextFont(font.get());
    // Pictures take their own sizes in layout groups: they are loaded as a drawing run loads them.
    const std::filesystem::path assets = std::filesystem::path(OREWORKS_SOURCE_DIR) / "assets";
    sprites = std::make_unique<platform::SpriteAtlas>(backend, platform::SpriteAtlasOptions{100, 0.05f});
    sprites->LoadFolder(assets / "sprites");
    platform::RenderWorld::Of(engine).SetSprites(sprites.get());
    platform::Registry registry;
    scene::GameScene::RegisterAll(registry);
    platform::DesignerData::Load(engine, registry, assets, "assets", [&engine](platform::SettingsStore& s) {
      platform::PhysicsWorld::Of(engine).GetLayers().Configure(s.Get<platform::PhysicsSetup>().ToLayerSetup());
      if (const auto* render = s.Find<platform::RenderSetup>())
        platform::RenderWorld::Of(engine).Layers().Set(render->sortingLayers);
    });
    row = engine.GetScene().FindObjectOfType<ButtonsRowController>();
  }
  ~ButtonLayoutTest() override {
    platform::ui::UiSystem::Of(world.Engine()).SetContentSize(std::nullopt);
    platform::RenderWorld::Of(world.Engine()).SetTextFont(nullptr);
    platform::RenderWorld::Of(world.Engine()).SetSprites(nullptr);
  }

  // What is wrong with the texts of the object's tree now, at every scale: a text wider or
  // taller than its place, outside `frame`, or over a picture (an image without children: the
  // icon, the buy picture, the price's coin, the lock).
  void Check(SceneObject& root, const std::string& state) {
    auto& ui = platform::ui::UiSystem::Of(world.Engine());
    for (const float scale : Scales) {
      ui.SetContentSize(Vector2{540 * scale, 960 * scale});
      ui.Place();
      const Rect frame = RectTransform::Of(root)->WorldRect();
      std::vector<Text*> texts;
      std::vector<Image*> images;
      Collect(root, texts);
      Collect(root, images);
      for (Text* text : texts) {
        if (text->GetText().empty()) continue;
        const std::string what = "\"" + text->ShownText() + "\" (" + text->Object().Name() + " of " + root.Name() +
                                 ", " + state + ", scale " + std::to_string(scale) + ")";
        const std::optional<Rect> drawn = text->DrawnRect();
        ASSERT_TRUE(drawn.has_value()) << "the font is loaded";
        if (platform::Texts::Of(world.Engine()).Current() == platform::Language::English &&
            testing_support::HasCjk(text->ShownText()))
          problems.insert(what + " shows \"" + text->ShownText() + "\" in English");
        if (text->LeavesLinesOut()) problems.insert(what + " leaves lines out");
        const RectTransform& place = text->GetRectTransform();
        if (drawn->Width() <= 0) {
          problems.insert(what + " is not drawn at all");
          continue;
        }
        if (!Inside(*drawn, place.GetRect(), Slack))
          problems.insert(what + " is " + Describe(*drawn) + " in its place of " + Describe(place.GetRect()));
        const Rect onScreen = ToWorld(place, *drawn);
        if (!Inside(onScreen, frame, Slack * scale)) problems.insert(what + " leaves " + root.Name());
        for (const Image* image : images)
          if (image->Object().ChildCount() == 0 &&
              onScreen.Overlaps(Shrunk(image->GetRectTransform().WorldRect(), Slack * scale)))
            problems.insert(what + " covers the picture " + image->Object().Name());
      }
    }
    ui.SetContentSize(std::nullopt);
    ui.Place();
  }

  // Buys every item of every tab level by level and checks each button at each level.
  void WalkEveryLevel();

  void ExpectNoProblems() {
    std::string listed;
    int n = 0;
    for (const std::string& p : problems)
      if (++n <= 40) listed += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems:" << listed;
  }

  platform::NullBackend backend;
  FixedItem fixed;  // outlives the button it is bound to
  testing_support::TestWorld world;
  std::unique_ptr<platform::Font> font;
  std::unique_ptr<platform::SpriteAtlas> sprites;
  ButtonsRowController* row = nullptr;
  std::set<std::string> problems;
};

// Buys every item of every tab level by level, money and player level permitting, and checks each
// button at each level it passes, level-locked, not opened, affordable or not, and at its last.
TEST_F(ButtonLayoutTest, EveryButtonsTextsFitAtEveryLevelOfItsTable) { WalkEveryLevel(); }

// The same walk in English: every text translated, and each still fits its place.
TEST_F(ButtonLayoutTest, EveryButtonsEnglishTextsFitAtEveryLevelOfItsTable) {
  const std::filesystem::path table = std::filesystem::path(OREWORKS_SOURCE_DIR) / "assets" / "texts" / "en.json";
  platform::Texts& texts = platform::Texts::Of(world.Engine());
  texts.SetEnglish(platform::Texts::LoadTable(table, "en.json"));
  texts.SetLanguage(platform::Language::English);
  WalkEveryLevel();
}

void ButtonLayoutTest::WalkEveryLevel() {
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(world.RunUntil(Game::Preloader::HasLogoHided, 5));
  ASSERT_TRUE(row->IsBuilt());
  ASSERT_TRUE(font->Source().coversCjk) << font->Source().file;

  const auto checkAll = [&](const std::string& state) {
    for (ButtonBase* b : row->AllButtons())
      if (b->Object().ActiveInHierarchy()) Check(b->Object(), state);
  };
  checkAll("nothing bought, no money");
  GameData::SetMoney(1e30f, MoneyType::Money, false);
  GameData::SetMoney(1e6f, MoneyType::Gem, false);  // the gem items too, with their longest countdowns
  world.Step();
  checkAll("nothing bought, level 1");
  GameData::SetLevel(99);
  world.Step();

  // The rare-ore offer is no table: its count, "Get" and its cooldown instead.
  using Offer = UI::ListItems::RareOreRewardedListItem;
  for (ButtonBase* b : row->AllButtons())
    if (auto* offer = dynamic_cast<Offer*>(b->GetListItem())) {
      for (int count = 0; count <= offer->RequiredRewardedAmount(); ++count) {
        world.Engine().Store().SetInt(Offer::CurrentRewardedAmountKey, count);
        offer->InvokeUIRefresh();
        Check(b->Object(), "offer at " + offer->PriceText());
      }
      offer->OnRewardedVideoWatched();
      world.Step();
      Check(b->Object(), "offer cooling down");
    }

  std::set<const ButtonBase*> walked;
  // An item that runs a countdown (a booster) stays purchasable or comes back: once is enough.
  std::set<const ButtonBase*> counted;
  bool going = true;
  for (int pass = 0; pass < 200 && going; ++pass) {
    going = false;
    for (ButtonBase* b : row->AllButtons()) {
      if (!b->Object().ActiveInHierarchy()) {
        going = going || b->IsSetEnabled();  // still sliding in
        continue;
      }
      UI::ListItems::ListItem& item = *b->GetListItem();
      Check(b->Object(), item.LevelText().empty() ? "not opened" : item.LevelText());
      walked.insert(b);
      if (dynamic_cast<Offer*>(&item)) continue;  // no levels to buy
      if (item.UseTimer() && !counted.insert(b).second) continue;
      if (item.IsAvailable() && item.IsPurchasable() && !item.IsLevelLocked()) {
        b->UpgradeButtonControl()->OnClick().Raise();
        going = true;
      }
    }
    world.RunFor(1.5);  // buttons that came in finish their slide
  }
  EXPECT_FALSE(going) << "every table reaches its last level";
  // At its last level ("最大") a button shows no price picture, whatever its table.
  for (ButtonBase* b : row->AllButtons()) {
    if (!b->Object().ActiveInHierarchy() || b->GetListItem()->IsAvailable()) continue;
    const SceneObject* coin = b->Object().FindChild("Buy")->FindChild("Price")->FindChild("Coin");
    EXPECT_FALSE(coin->ActiveSelf()) << b->Object().Name() << " at " << b->GetListItem()->LevelText();
  }
  EXPECT_EQ(walked.size(), row->AllButtons().size()) << "every button of the row came in";
  ExpectNoProblems();
}

// Every length of price, value and level lock the game can write, on the game's button.
TEST_F(ButtonLayoutTest, EveryLengthOfNumberFitsBesideTheButtonsPictures) {
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(world.RunUntil(Game::Preloader::HasLogoHided, 5));
  ASSERT_FALSE(row->EnabledButtons().empty());
  std::set<std::string> units;
  for (const ButtonBase* b : row->AllButtons()) units.insert(b->GetListItem()->ValueType());
  ButtonBase& button = *row->EnabledButtons().front();
  fixed.Look(*button.GetListItem());
  button.Initialize(fixed, *button.GetTabController());
  world.Step();

  const std::vector<std::string> prices = NumberTexts(true);
  for (const char* longest : {"9.9", "99.9", "999.9", "9.99K", "99.9K", "999.9K", "999.9M", "888.8B"})
    ASSERT_NE(std::find(prices.begin(), prices.end(), longest), prices.end()) << longest;
  for (const bool locked : {false, true})
    for (const std::string& price : prices) {
      fixed.price = price;
      fixed.locked = locked;
      fixed.level = "等级 60";
      fixed.InvokeUIRefresh();
      Check(button.Object(), locked ? "not opened" : "opened");
    }
  for (const int lockLevel : {2, 9, 10, 99}) {
    fixed.lockLevel = lockLevel;
    fixed.InvokeUIRefresh();
    Check(button.Object(), "level-locked");
  }
  fixed.lockLevel = 0;
  for (const std::string& unit : units)
    for (const std::string& number : NumberTexts(false)) {
      fixed.value = unit.find("[VALUE]") != std::string::npos ? unit : number + " " + unit;
      if (const std::size_t at = fixed.value.find("[VALUE]"); at != std::string::npos)
        fixed.value.replace(at, 7, number);
      fixed.InvokeUIRefresh();
      Check(button.Object(), "value");
    }
  ExpectNoProblems();
}

// The coin and gem counters stand on their plates at every amount they can show, clear of
// their pictures.
TEST_F(ButtonLayoutTest, TheMoneyCounterReadsOnItsPlateAtEveryAmount) {
  ASSERT_TRUE(world.RunUntil(Game::Preloader::HasLogoHided, 5));
  SceneObject* interface = world.Engine().GetScene().Find("Interface");
  ASSERT_NE(interface, nullptr);
  for (const char* name : {"Money Display", "Gem Display"}) {
    SceneObject* display = interface->FindChild(name);
    ASSERT_NE(display, nullptr) << name;
    const Image* plate = display->GetComponent<Image>();
    ASSERT_NE(plate, nullptr) << "a plate behind the counter";
    EXPECT_FALSE(plate->SpriteName().empty());
    EXPECT_GT(plate->GetColor().a, 0.5f);
    std::vector<std::string> amounts = NumberTexts(true);
    amounts.push_back("1000");
    for (const std::string& amount : amounts) {
      for (const char* part : {"Amount", "Amount Shadow"})
        if (SceneObject* text = display->FindChild(part)) text->GetComponent<Text>()->SetText(amount);
      Check(*display, name);
    }
  }
  ExpectNoProblems();
}

// A coin flying to the counter stays smaller than the counter's own coin, so it never hides the
// machine it flies over, and it flies under the dialogs and panels, never over their buttons.
TEST_F(ButtonLayoutTest, AFlyingCoinIsNeverLargerThanTheCountersCoinAndFliesUnderTheDialogs) {
  ASSERT_TRUE(world.RunUntil(Game::Preloader::HasLogoHided, 5));
  SceneObject& interface = *world.Engine().GetScene().Find("Interface");
  const float counterCoin =
      RectTransform::Of(*interface.FindChild("Money Display")->FindChild("Coin"))->WorldRect().Width();
  GameData::IncreaseMoney(25, MoneyType::Money, platform::Vector3{0, 0, 0}, 0, true);
  float largest = 0;
  const SceneObject* flewUnder = nullptr;
  for (int frame = 0; frame < 60; ++frame) {
    world.Step();
    for (std::size_t i = 0; i < interface.ChildCount(); ++i)
      for (std::size_t j = 0; j < interface.Child(i).ChildCount(); ++j)
        if (SceneObject& o = interface.Child(i).Child(j); o.Name() == "Money" && o.ActiveSelf()) {
          largest = std::max(largest, RectTransform::Of(o)->WorldRect().Width());
          flewUnder = &interface.Child(i);
        }
  }
  EXPECT_GT(largest, 0) << "a coin flew";
  EXPECT_LE(largest, counterCoin);
  ASSERT_NE(flewUnder, nullptr);
  // Later siblings are drawn over earlier ones.
  std::size_t coins = 0;
  for (std::size_t i = 0; i < interface.ChildCount(); ++i)
    if (&interface.Child(i) == flewUnder) coins = i;
  for (const char* over : {"Earnings Dialog", "Break Panel", "Rate Window"})
    for (std::size_t i = 0; i < interface.ChildCount(); ++i) {
      if (interface.Child(i).Name() == over) {
        EXPECT_GT(i, coins) << over;
      }
    }
}

// The level row reads at every level number it can show (up to three digits), clear of its
// button, and the earnings dialog at every amount, with its caption and its button labels.
TEST_F(ButtonLayoutTest, TheLevelRowAndTheEarningsDialogReadAtEveryValue) {
  ASSERT_TRUE(world.RunUntil(Game::Preloader::HasLogoHided, 5));
  SceneObject& interface = *world.Engine().GetScene().Find("Interface");
  SceneObject* levelRow = interface.FindChild("Level Row");
  ASSERT_NE(levelRow, nullptr);
  Text* number = levelRow->FindChild("Badge")->FindChild("Number")->GetComponent<Text>();
  for (const char* shown : {"1", "9", "44", "88", "100", "888", "999"}) {
    number->SetText(shown);
    Check(*levelRow, std::string("level ") + shown);
  }
  // Inside its corner, clear of the money plate and of the options button's corner.
  const Rect row = RectTransform::Of(*levelRow)->CanvasRect();
  EXPECT_GE(row.xMin, 8);
  EXPECT_LE(row.xMax, 146);
  EXPECT_LE(960 - row.yMax, 92);
  EXPECT_GE(960 - row.yMax, 10);

  SceneObject* dialogObject = interface.FindChild("Earnings Dialog");
  ASSERT_NE(dialogObject, nullptr);
  auto* dialog = dialogObject->GetComponent<UI::EarningsDialog>();
  std::vector<std::string> amounts = NumberTexts(true);
  for (const std::string& caption : {std::string("离线收益"), std::string("等级奖励")}) {
    dialog->Show(caption, 1500);
    world.RunFor(2);  // popped in, collect button grown
    ASSERT_TRUE(dialog->IsShowed());
    Text* amount = dialogObject->FindChild("Panel")->FindChild("Amount")->GetComponent<Text>();
    EXPECT_EQ(amount->GetText(), "+1.5K");
    for (const std::string& a : amounts) {
      amount->SetText("+" + a);
      Check(*dialogObject->FindChild("Panel"), caption);
    }
    dialog->SimulateClick(false);
    world.RunFor(1);
  }
  ExpectNoProblems();
}

// Every booster's badge at its start, when its countdown is longest: the multiplier and the time
// fit the badge, in both languages.
TEST_F(ButtonLayoutTest, EveryBoosterBadgesTextsFitAtItsLongestCountdown) {
  auto& boosters = platform::SettingsStore::Of(world.Engine()).Get<Settings::UI::Tabs::BoostersSettings>();
  auto* badges = world.Engine().GetScene().FindObjectOfType<UI::BoosterIndicatorsManager>();
  ASSERT_NE(badges, nullptr);
  ASSERT_TRUE(world.RunUntil(Game::Preloader::HasLogoHided, 5));
  for (const platform::Language language : {platform::Language::System, platform::Language::English}) {
    if (language == platform::Language::English) {
      const auto table = std::filesystem::path(OREWORKS_SOURCE_DIR) / "assets" / "texts" / "en.json";
      platform::Texts::Of(world.Engine()).SetEnglish(platform::Texts::LoadTable(table, "en.json"));
    }
    platform::Texts::Of(world.Engine()).SetLanguage(language);
    for (const UI::ListItems::Booster::BoosterListItem* item : boosters.AllBoosters()) {
      boosters.ChangeBoosterTypeMutiplier().Raise(item->BoosterType(), item->Multiplier(), item->Duration(), true);
      world.RunFor(0.5);
      ASSERT_EQ(badges->CurrentActiveBoosterIndicators().size(), 1u);
      Check(badges->CurrentActiveBoosterIndicators()[0].Indicator->Object(), item->Id());
      boosters.ChangeBoosterTypeMutiplier().Raise(item->BoosterType(), item->Multiplier(), item->Duration(), false);
      world.RunFor(0.5);
    }
  }
  ExpectNoProblems();
}

}  // namespace

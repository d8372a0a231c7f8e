/*
 * Plays the game by itself: each Step collects earnings and bonuses, cancels a prompt and then
 * buys the cheapest affordable item over and over until nothing is left to buy or the frame's
 * limit is reached. It acts through the interface objects' own clicks and checks what a purchase
 * did from the balance and level around it. Purchases, collects, level changes and booster or
 * bonus effects go into one list of records in order of game time, from which the waits between
 * events and the CSV text are made. The first Step gathers the items and subscribes to the
 * boosters; the destructor ends the subscriptions, whose callbacks write into this object.
 */
#include "app/Autoplay.h"

#include "core/GameData.h"
#include "core/RateWindow.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/data/SettingsStore.h"
#include "progression/BonusView.h"
#include "progression/BoosterDialog.h"
#include "progression/BoosterListItemMoney.h"
#include "progression/EarningsDialog.h"
#include "progression/InGameTimeTracker.h"
#include "progression/LevelRow.h"
#include "progression/ListItem.h"
#include "progression/Tab.h"
#include "progression/TabsSettings.h"
#include "progression/UpgradeListItem.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <system_error>

namespace app {
namespace {

using UI::ListItems::ListItem;
using UI::ListItems::UpgradeListItem;

// A click that keeps buying free levels must not hold a frame for ever.
constexpr int MaxPurchasesPerFrame = 10000;

double Money() { return GameData::GetMoneyPrecise(MoneyType::Money); }

// Quotes a CSV field only when it needs it.
std::string CsvField(const std::string& text) {
  // A quote inside the text is doubled and the whole is wrapped in quotes: a"b becomes "a""b",
  // while a plain name passes unchanged.
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

// These words are the kind column of the CSV, so renaming one changes the output. The switch has
// no default, which lets compilers warn when a new kind is not handled.
const char* KindName(Autoplay::Kind kind) {
  switch (kind) {
    case Autoplay::Kind::Purchase:
      return "purchase";
    case Autoplay::Kind::LevelUp:
      return "level";
    case Autoplay::Kind::LockedAffordable:
      return "locked";
    case Autoplay::Kind::Collect:
      return "collect";
    case Autoplay::Kind::BoosterPurchase:
      return "booster-purchase";
    case Autoplay::Kind::BoosterStart:
      return "booster-start";
    case Autoplay::Kind::BoosterEnd:
      return "booster-end";
    case Autoplay::Kind::BonusStart:
      return "bonus-start";
    case Autoplay::Kind::BonusEnd:
      return "bonus-end";
  }
  return "?";
}

// The first component of type T in the subtree, switched on or not.
template <typename T>
T* FindAnywhere(platform::SceneObject& object) {
  // Depth first: the object itself, then the whole subtree of child 0 before child 1. Returns null
  // when no object has the component.
  if (T* t = object.GetComponent<T>()) return t;
  for (std::size_t i = 0; i < object.ChildCount(); ++i)
    if (T* t = FindAnywhere<T>(object.Child(i))) return t;
  return nullptr;
}

}  // namespace

Autoplay::Autoplay(platform::Engine& e) : engine(e), startSeconds(e.Time().Time()) {
  // The callback holds this, so the object must stay at its address until the destructor
  // unsubscribes. A level-up has no item and its price is written as 0.
  levelChanged = GameData::LevelChanged().Subscribe([this](int level) {
    records.push_back({engine.Time().Time(), Kind::LevelUp, std::string(), level, 0.0, Money()});
  });
  engine.AddService(*this);
}

Autoplay::~Autoplay() {
  engine.RemoveService(*this);
  for (Game::BoosterSubscription& source : boosterSources) source.Stop();
  bonusSource.Stop();
  GameData::LevelChanged().Unsubscribe(levelChanged);
}

// The result follows tab order, which later decides between equal prices in BuyCheapest. Whether a
// tab is enabled is asked only here, while an item's own state is checked again at each purchase.
std::vector<ListItem*> Autoplay::Items() const {
  const platform::SettingsStore& settings = platform::SettingsStore::Of(engine);
  std::vector<ListItem*> items;
  std::vector<Settings::UI::Tabs::Tab*> tabs;
  if (const auto* tabsSettings = settings.Find<Settings::UI::Tabs::TabsSettings>()) {
    tabs = tabsSettings->Tabs();
  } else {
    // Until the game lists its tabs, the two tabs that exist are taken by name.
    for (const char* name : {"UpgradeSettings", "PressVariationsSettings"})
      if (auto* tab = settings.Find<Settings::UI::Tabs::Tab>(name)) tabs.push_back(tab);
  }
  for (const auto* tab : tabs) {
    if (!tab || !tab->IsEnabled()) continue;
    for (ListItem* item : tab->GetTabItems())
      if (item) items.push_back(item);
  }
  return items;
}

void Autoplay::Step() {
  if (!tabsNoted) {
    tabsNoted = true;
    // The tabs are designer data, fixed for the run: their items are gathered once.
    items = Items();
    ListenToEffects();
    const bool listed = platform::SettingsStore::Of(engine).Find<Settings::UI::Tabs::TabsSettings>() != nullptr;
    platform::Log::Info("autoplay: buying the items of {}",
                        listed ? "the tabs of TabsSettings" : "UpgradeSettings and PressVariationsSettings");
  }
  if (!sceneNoted) FindScenePieces();
  // Rewards and bonuses come before the purchases, so money they have paid by then can be spent in
  // the same Step.
  TakeRewards();
  TakeBonus();
  DismissPrompts();
  // BuyCheapest also returns true after a purchase that failed its check, so one bad item does not
  // end the frame's buying.
  for (int i = 0; i < MaxPurchasesPerFrame && BuyCheapest(); ++i) {
  }
}

// Only tabs that are also multiplier sources are subscribed to. Without TabsSettings the list
// stays empty and no booster effect is recorded; the two tabs Items falls back to are not used
// here.
void Autoplay::ListenToEffects() {
  const platform::SettingsStore& settings = platform::SettingsStore::Of(engine);
  std::vector<Settings::UI::Tabs::Tab*> tabs;
  if (const auto* tabsSettings = settings.Find<Settings::UI::Tabs::TabsSettings>()) tabs = tabsSettings->Tabs();
  for (Settings::UI::Tabs::Tab* tab : tabs) {
    if (!dynamic_cast<Game::IBoosterMultiplierSource*>(tab)) continue;
    boosterSources.emplace_back().Start("autoplay", tab,
                                        [this](Game::BoosterType type, float multiplier, float, bool isEnabled) {
                                          RecordEffect(isEnabled ? Kind::BoosterStart : Kind::BoosterEnd,
                                                       std::string(platform::EnumName(type)), multiplier);
                                        });
  }
}

// For effects the record's price field holds the multiplier, so a booster of factor 2 shows 2 in
// the CSV's price column.
void Autoplay::RecordEffect(Kind kind, std::string item, double factor) {
  records.push_back({engine.Time().Time(), kind, std::move(item), GameData::CurrentLevel(), factor, Money()});
}

// The flag is set before the search, so a scene that lacks some of the pieces is not searched
// again on each Step; the methods that use them accept null pointers.
void Autoplay::FindScenePieces() {
  sceneNoted = true;
  const platform::Scene& scene = engine.GetScene();
  levelRow = scene.FindObjectOfType<UI::LevelRow>();
  earningsDialog = nullptr;
  for (std::size_t i = 0; i < scene.RootCount(); ++i) {
    platform::SceneObject& root = scene.Root(i);
    // The dialog and the clock wait switched off until they are wanted.
    if (!earningsDialog) earningsDialog = FindAnywhere<UI::EarningsDialog>(root);
    if (!bonusView) bonusView = FindAnywhere<UI::BonusView>(root);
    if (!rateWindow) rateWindow = FindAnywhere<UI::RateWindow>(root);
    if (auto* clock = FindAnywhere<UI::InGameTimeTracker>(root)) clock->Object().SetActive(true);
  }
  if (bonusView) {
    bonusSource.Start("autoplay", &bonusView->Object(), [this](const Game::IBonus& bonus, bool isEnabled) {
      const bool money = bonus.GetBonusType() == Game::BonusType::Money;
      RecordEffect(isEnabled ? Kind::BonusStart : Kind::BonusEnd, std::string(platform::EnumName(bonus.GetBonusType())),
                   money ? bonus.GetMoneyMultiplier() : bonus.GetSpawnAmountMultiplier());
    });
  }
}

void Autoplay::DismissPrompts() {
  // A balancing run has no opinion of the game; the prompt would only cover the screen.
  if (rateWindow && rateWindow->IsShown()) rateWindow->SimulateCancel();
}

// Takes two Steps at least: one clicks the offered bonus, and a dialog that opens from it is
// answered on a later one.
void Autoplay::TakeBonus() {
  if (!bonusView) return;
  // Plainly, like the rewards: a balancing run must not wait on a host's videos.
  if (UI::BoosterDialog* dialog = bonusView->Dialog(); dialog && dialog->IsShowed()) {
    dialog->SimulateClick(false);
  } else if (bonusView->CurrentState() == UI::BonusView::State::Offered) {
    bonusView->SimulateClick();
  }
}

// The same dialog serves two rewards. When clicking the level button opens it,
// collectingLevelReward is set, and a following Step collects and records a level-reward; a dialog
// found open without the flag is recorded as offline-earnings.
void Autoplay::TakeRewards() {
  if (earningsDialog && earningsDialog->IsShowed()) {
    const bool levelReward = collectingLevelReward;
    const int level = GameData::CurrentLevel();
    // Level and position are taken before the click, which can raise the level and append a record
    // through the constructor's callback. With 5 records before, that level-up lands at index 5,
    // and inserting the collect at 5 moves it to 6.
    const std::size_t before = records.size();
    // A plain collect: a balancing run must not depend on a host answering rewarded videos.
    earningsDialog->SimulateClick(false);
    // Still open means the collect did not go through: nothing is recorded and the flag is kept
    // for the next Step's attempt.
    if (earningsDialog->IsShowed()) return;
    collectingLevelReward = false;
    // Before the level-up the collect brought about, as the player saw them.
    records.insert(records.begin() + static_cast<std::ptrdiff_t>(before),
                   {engine.Time().Time(), Kind::Collect, levelReward ? "level-reward" : "offline-earnings", level,
                    earningsDialog->LastPayout(), Money()});
    return;
  }
  if (levelRow && levelRow->IsLevelButtonActive()) {
    levelRow->SimulateClick();
    collectingLevelReward = earningsDialog && earningsDialog->IsShowed();
  }
}

// Makes one attempt. True means an item was clicked, whether or not the purchase passed its check;
// false means no candidate was affordable. Balance and candidates are worked out anew on each call
// because the previous purchase changed them.
bool Autoplay::BuyCheapest() {
  const double balance = Money();
  candidates.clear();
  for (ListItem* item : items) {
    if (refused.contains(item)) continue;
    const auto* upgrade = dynamic_cast<const UpgradeListItem*>(item);
    if (upgrade && item->IsEnabled() && item->IsAvailable() && item->IsPurchasable() && item->IsLevelLocked())
      NoteLockedAffordable(*upgrade, balance);
    // What makes the item's purchase button tappable, and nothing more.
    if (!item->IsEnabled() || !item->IsAvailable() || !item->IsPurchasable() || item->IsLevelLocked()) continue;
    const double price = PriceInMoney(*item);
    if (std::isnan(price)) {
      // Only upgrades and money boosters say their price in money; anything else (a rewarded
      // video, a gem price) is not bought.
      if (unpriced.insert(item).second)
        platform::Log::Info("autoplay: {} has no price in money to check and is not bought", ItemName(*item));
      continue;
    }
    // A price equal to the balance is affordable and 0 is allowed, which is why Step needs its
    // limit on purchases.
    if (!std::isfinite(price) || price < 0 || price > balance) continue;
    candidates.push_back({item, price});
  }
  if (candidates.empty()) return false;
  // Ties keep tab order.
  const Candidate cheapest = *std::min_element(
      candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) { return a.price < b.price; });

  ListItem& item = *cheapest.item;
  const auto* upgrade = dynamic_cast<const UpgradeListItem*>(&item);
  // When upgrade is null, progress below uses booster without a check. That relies on PriceInMoney
  // giving a price only to upgrades and money boosters; a new kind of priced item needs its own
  // measure of progress here.
  const auto* booster = dynamic_cast<const UI::ListItems::Booster::BoosterListItem*>(&item);
  // A bought level raises the item's level; a bought booster runs.
  const auto progress = [&] { return upgrade ? upgrade->CurrentLevelUpgrade().Level() : booster->IsActive() ? 1 : 0; };
  const int levelBefore = progress();
  item.OnButtonClick();
  const double after = Money();
  const int levelAfter = progress();
  const double paid = balance - after;
  // Balances are doubles and prices floats: a sound purchase takes the price to rounding.
  const double tolerance = 1e-6 * std::max(1.0, std::abs(balance)) + 1e-9;
  // The purchase must take the quoted price, change the level or start the booster, and leave no
  // debt. With a balance of 50 the payment may differ from the price by about 0.00005, with
  // 1000000 by about 1.
  if (std::abs(paid - cheapest.price) > tolerance || levelAfter == levelBefore || after < 0) {
    refused.insert(&item);
    platform::Log::Error("autoplay: buying {} at {} took {} (balance {} -> {}, level {} -> {}); it is not bought again",
                         ItemName(item), cheapest.price, paid, balance, after, levelBefore, levelAfter);
    // The item is now in refused, so the next call skips it and goes on to the next cheapest.
    return true;
  }
  records.push_back({engine.Time().Time(), booster ? Kind::BoosterPurchase : Kind::Purchase, ItemName(item), levelAfter,
                     cheapest.price, after});
  return true;
}

// NaN stands for no price in money, including a booster sold for another currency. A 0 would read
// as free, and the caller tests for NaN before comparing.
double Autoplay::PriceInMoney(const ListItem& item) {
  if (const auto* upgrade = dynamic_cast<const UpgradeListItem*>(&item))
    return upgrade->CurrentLevelUpgrade().PriceOfLevelUp();
  if (const auto* booster = dynamic_cast<const UI::ListItems::Booster::BoosterListItemMoney*>(&item);
      booster && booster->CostMoneyType() == MoneyType::Money)
    return booster->Cost();
  return std::numeric_limits<double>::quiet_NaN();
}

void Autoplay::NoteLockedAffordable(const UpgradeListItem& item, double balance) {
  const double price = item.CurrentLevelUpgrade().PriceOfLevelUp();
  if (!std::isfinite(price) || price < 0 || price > balance) return;
  const int level = item.CurrentLevelUpgrade().Level();
  // The pair of item and level is stored only after the price test, so each level is noted once,
  // when it is first affordable while locked, and not on each pass. The same item can be noted
  // again at a higher level.
  if (!lockedNoted.emplace(&item, level).second) return;
  records.push_back({engine.Time().Time(), Kind::LockedAffordable, ItemName(item), level, price, balance});
}

std::string Autoplay::ItemName(const ListItem& item) const {
  std::string key = item.GetPrefsKey();
  if (!key.empty()) return key;
  return std::string(item.Name());
}

// Each wait runs from the previous record of the same kind, the first from the time of
// construction: with a start at 0 and purchases at 10, 25 and 25 the waits are 10, 15 and 0.
std::vector<Autoplay::Wait> Autoplay::Waits(Kind kind) const {
  std::vector<Wait> waits;
  double last = startSeconds;
  for (const Record& record : records) {
    if (record.kind != kind) continue;
    waits.push_back({record.gameSeconds, record.gameSeconds - last});
    last = record.gameSeconds;
  }
  return waits;
}

std::vector<double> Autoplay::PurchaseWaits() const {
  std::vector<double> waits;
  for (const Wait& wait : Waits(Kind::Purchase)) waits.push_back(wait.seconds);
  return waits;
}

std::string Autoplay::Csv() const {
  std::string text = "gameSeconds,kind,item,level,price,balanceAfter\n";
  for (const Record& r : records) {
    // Only the item can contain commas or quotes, so it alone goes through CsvField. Price and
    // balance use fmt's shortest form that reads back to the same double.
    text += fmt::format("{:.3f},{},{},{},{},{}\n", r.gameSeconds, KindName(r.kind), CsvField(r.item), r.level, r.price,
                        r.balanceAfter);
  }
  return text;
}

// Writes beside the target and then renames over it, so a failed write leaves an existing file as
// it was. Returns an empty text on success, otherwise the reason.
std::string Autoplay::WriteFileAtomically(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::path temporary = file;
  temporary += ".tmp";
  std::error_code ec;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Closed before the test, since buffered text may fail only when it is flushed; a file that
    // could not be opened is caught by the same test.
    out.close();
    if (!out) {
      std::filesystem::remove(temporary, ec);
      return "cannot write " + file.string();
    }
  }
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    // The message is copied first because the remove below reuses ec and overwrites it.
    const std::string why = ec.message();
    std::filesystem::remove(temporary, ec);
    return "cannot write " + file.string() + ": " + why;
  }
  return {};
}

}  // namespace app

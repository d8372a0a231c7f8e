#pragma once

#include "core/IncomeFactorEvents.h"
#include "platform/Engine.h"
#include "platform/Event.h"

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace UI {
class BonusView;
class EarningsDialog;
class LevelRow;
class RateWindow;
}  // namespace UI
namespace UI::ListItems {
class ListItem;
class UpgradeListItem;
}  // namespace UI::ListItems

namespace app {

// The automatic player, a developer tool for balancing: at every frame's input phase it collects
// what the earnings dialog offers (a level reward or the offline earnings, plainly), clicks the
// level-up button when it lights, taps an offered bonus and takes it plainly, answers the review
// prompt "later", and buys every list item it can afford, cheapest first, through the item's own
// click; it records the game time of each purchase, collect and player level-up, and of each
// booster and bonus as it starts and ends.
// While it plays, the balancing clock on screen shows. An item it may not buy yet because of a
// lock is recorded once per level when the balance first covers its price, so a balancing run
// shows when a locked purchase would have been made.
//
// The items are those of every enabled tab of the TabsSettings asset; while the game has no
// such asset, those of the upgrades tab and the press tab.
class Autoplay final : public platform::EngineService {
 public:
  // Effects are recorded as they start and end, whoever started them.
  // Boosters bought are kept apart from purchases: a booster bought again every few minutes would
  // hide how long the upgrades keep the player waiting.
  enum class Kind {
    Purchase,
    LevelUp,
    LockedAffordable,
    Collect,
    BoosterPurchase,
    BoosterStart,
    BoosterEnd,
    BonusStart,
    BonusEnd
  };
  // One wait: the record that ended it and how long it came after its predecessor.
  struct Wait {
    double gameSeconds = 0;
    double seconds = 0;
  };
  struct Record {
    double gameSeconds = 0;
    Kind kind = Kind::Purchase;
    // The item's store key; empty for a level-up; "level-reward" or "offline-earnings" for a collect;
    // the booster or bonus type for an effect.
    std::string item;
    // The item's level after the purchase, its level now if locked, or the player level (the new one
    // for a level-up, the one being rewarded for a collect, the current one for an effect).
    int level = 0;
    // 0 for a level-up; for a collect, the amount collected; for an effect, its factor (a speed
    // bonus's spawn factor).
    double price = 0;
    double balanceAfter = 0;
  };

  // Starts buying at once; engine must outlive it. Leaves the engine's services when destroyed.
  explicit Autoplay(platform::Engine& engine);
  ~Autoplay() override;
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  void PumpInput() override { Step(); }
  // Buys until nothing left is affordable.
  void Step();

  const std::vector<Record>& Records() const { return records; }
  double StartSeconds() const { return startSeconds; }
  // Seconds from each purchase's predecessor (the start, for the first) to it, in order; boosters
  // bought are not purchases here.
  std::vector<double> PurchaseWaits() const;
  // The waits before each record of one kind (from the start, for the first), in order.
  std::vector<Wait> Waits(Kind kind) const;

  // The header and one line per record.
  std::string Csv() const;
  // Written whole under a temporary name and renamed, so a reader never sees half a file.
  // Returns an empty string on success, else why not.
  static std::string WriteFileAtomically(const std::filesystem::path& file, const std::string& text);

  // What the player can buy: the tabs' items in tab order.
  std::vector<UI::ListItems::ListItem*> Items() const;

 private:
  struct Candidate {
    UI::ListItems::ListItem* item;
    double price;
  };
  // One purchase of the cheapest affordable item; false when there is none.
  bool BuyCheapest();
  // Collects what the dialog offers, or lights up the next level reward.
  void TakeRewards();
  // Taps an offered bonus and takes it from the dialog.
  void TakeBonus();
  // Answers the review prompt "later".
  void DismissPrompts();
  void FindScenePieces();
  void ListenToEffects();
  void RecordEffect(Kind kind, std::string item, double factor);
  // What a click on the item takes from the money balance; NaN when it is not paid in money.
  static double PriceInMoney(const UI::ListItems::ListItem& item);
  void NoteLockedAffordable(const UI::ListItems::UpgradeListItem& item, double balance);
  std::string ItemName(const UI::ListItems::ListItem& item) const;

  platform::Engine& engine;
  double startSeconds = 0;
  std::vector<Record> records;
  // Items whose click did not take exactly their price: never clicked again.
  std::unordered_set<const UI::ListItems::ListItem*> refused;
  std::unordered_set<const UI::ListItems::ListItem*> unpriced;
  std::vector<UI::ListItems::ListItem*> items;  // Items(), taken at the first step
  std::vector<Candidate> candidates;            // kept to spare a frame's allocations
  // Locked items already recorded as affordable, with the level they were at.
  std::set<std::pair<const UI::ListItems::ListItem*, int>> lockedNoted;
  platform::EventToken levelChanged;
  std::vector<Game::BoosterSubscription> boosterSources;
  Game::BonusSubscription bonusSource;
  bool tabsNoted = false;
  bool sceneNoted = false;
  UI::LevelRow* levelRow = nullptr;
  UI::EarningsDialog* earningsDialog = nullptr;
  UI::BonusView* bonusView = nullptr;
  UI::RateWindow* rateWindow = nullptr;
  bool collectingLevelReward = false;  // the dialog showing is the one the level row opened
};

}  // namespace app

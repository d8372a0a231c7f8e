#pragma once

#include "core/BoosterType.h"
#include "core/IncomeFactorEvents.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "progression/BoosterListItemMoney.h"
#include "progression/BoosterListItemRewarded.h"
#include "progression/Tab.h"

#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

namespace platform {
class DataIssues;
}

namespace Settings::UI::Tabs {

// The boosters tab (`settings/BoostersSettings.json`): rewarded boosters first, then those paid
// with money or gems. It re-raises every booster's start and end for the whole game.
//
// Two boosters of one type may run at once (a rewarded one beside a bought one). The end of one
// of them is then not passed on: the one still running is announced again with its time left,
// so the game keeps a factor for as long as any booster of the type runs.
class BoostersSettings : public Tab, public Game::IBoosterMultiplierSource {
 public:
  static constexpr std::string_view TypeName = "BoostersSettings";
  static constexpr std::string_view CurrentRewardedVideoAmountKey = "CurrentRewardedVideoAmount";
  static constexpr std::string_view LastResetKey = "LastTimeRewardedVideoAmountReseted";

  using Rewarded = ::UI::ListItems::Booster::BoosterListItemRewarded;
  using Money = ::UI::ListItems::Booster::BoosterListItemMoney;
  using Item = ::UI::ListItems::Booster::BoosterListItem;

  Game::ChangeBoosterTypeMutiplierEvent& ChangeBoosterTypeMutiplier() override { return changeBoosterTypeMutiplier; }
  std::vector<::UI::ListItems::ListItem*> GetTabItems() const override;
  const std::vector<Item*>& AllBoosters() const { return allBoosters; }
  const std::vector<std::unique_ptr<Rewarded>>& BoostersRewarded() const { return boostersRewarded; }
  const std::vector<std::unique_ptr<Money>>& BoostersMoney() const { return boostersMoney; }
  int RewardedVideoPerDayAmount() const { return rewardedVideoPerDayAmount; }

  // The daily counter of rewarded videos; kept, but no booster is limited by it.
  static int CurrentRewardedVideoAmount();
  void DecreaseRewardedVideoAmount();

  // The tab's start: resets the daily counter when due, builds the booster list and initialises
  // every booster; boosters stored by an earlier run resume at the next frame, once the game's
  // receivers listen.
  void OnEnable() override;
  // Resumes the stored boosters now (the start does it at the next frame).
  void ResumeStoredBoosters();

  static auto Fields() {
    using platform::Field;
    return std::tuple_cat(Tab::Fields(),
                          std::tuple{Field{"rewardedVideoPerDayAmount", &BoostersSettings::rewardedVideoPerDayAmount},
                                     Field{"boostersRewarded", &BoostersSettings::boostersRewarded},
                                     Field{"boostersMoney", &BoostersSettings::boostersMoney}});
  }
  // Every booster's id appears once; the daily amount is not negative.
  void Validate(platform::DataIssues& issues) const;

 private:
  void ResetDailyCounterIfDue();
  void OnBoosterEvent(const Item& item, Game::BoosterType type, float multiplier, float time, bool isEnabled);

  Game::ChangeBoosterTypeMutiplierEvent changeBoosterTypeMutiplier;
  int rewardedVideoPerDayAmount = 0;
  std::vector<std::unique_ptr<Rewarded>> boostersRewarded;
  std::vector<std::unique_ptr<Money>> boostersMoney;
  std::vector<Item*> allBoosters;
};

}  // namespace Settings::UI::Tabs

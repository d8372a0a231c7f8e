#pragma once

#include "core/BoosterType.h"
#include "core/IncomeFactorEvents.h"
#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Handle.h"
#include "progression/ListItem.h"

#include <string>
#include <string_view>
#include <tuple>

namespace platform {
class DataIssues;
}
namespace Settings::UI::Tabs {
class BoostersSettings;
}

namespace UI::ListItems::Booster {

// A booster: multiplies one aspect of the game (BoosterType) for `duration` seconds. It is
// announced when it starts and again when its countdown on the row ends. A running booster keeps
// its end date in the store under EndDateKey(), so it continues after a restart.
class BoosterListItem : public ListItem {
 public:
  static constexpr std::string_view EndDateKeyPrefix = "BoosterEndDate";

  // (type, multiplier, seconds it runs from now, isEnabled)
  Game::ChangeBoosterTypeMutiplierEvent& ChangeBoosterTypeMutiplier() { return changeBoosterTypeMutiplier; }

  Game::BoosterType BoosterType() const { return boosterType; }
  float Multiplier() const { return multiplier; }
  float Duration() const { return duration; }
  const std::string& Id() const { return id; }
  // A booster of this item's type runs (this one or another).
  bool IsActive() const { return isActive; }
  // This item's own booster runs.
  bool IsRunning() const { return isRunning; }
  // Seconds left of this item's own booster; 0 when it does not run.
  float TimeLeft() const;
  // Where the end date (milliseconds since 1970-01-01 UTC, in decimal) of the running booster is kept.
  std::string EndDateKey() const { return std::string(EndDateKeyPrefix) + id; }

  bool UseTimer() const override { return true; }
  std::string LevelText() const override { return {}; }
  // "{0}{1} {2} 秒": multiplier, unit word, duration ("2x 60 秒").
  std::string ValueText() const override;
  bool IsAvailable() const override { return true; }
  bool IsLocked() const override { return false; }
  int CurrentLockLevel() const override { return 0; }
  std::string GetPrefsKey() const override { return {}; }
  // The first ButtonItemsBoosters entry of the same type.
  void SetButtonSettings(const Settings::UI::Tabs::ButtonsSettings& buttonsSettings) override;

  // Called by the tab when it loads: idle, and following the boosters of this type.
  virtual void Initialize(Settings::UI::Tabs::BoostersSettings& boostersSettings);
  // Raises this item's event with its type, multiplier and duration.
  void InvokeChangeBoosterTypeMutiplier(bool isEnabled);
  // Continues a booster stored by an earlier run with the time it has left; one that ran out
  // meanwhile is removed without a word, and an unreadable record is warned about and removed.
  void ResumeStored();

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    return std::tuple_cat(ListItem::Fields(),
                          std::tuple{Field{"id", &BoosterListItem::id, FieldUse::Required | FieldUse::NonEmpty},
                                     Field{"boosterType", &BoosterListItem::boosterType, FieldUse::Required},
                                     Field{"multiplier", &BoosterListItem::multiplier, FieldUse::Required},
                                     Field{"duration", &BoosterListItem::duration, FieldUse::Required}});
  }
  void Validate(platform::DataIssues& issues) const;

  // The general text of a number: 2 reads 2, 1.5 reads 1.5.
  static std::string NumberText(float value);

 protected:
  BoosterListItem() = default;

  // Starts this item's booster for its whole duration, or restarts a running one.
  void StartBooster();
  // The tab the item was initialised by; null before.
  Settings::UI::Tabs::BoostersSettings* OwnerTab() const { return settings; }

 private:
  void Announce(float time);
  void RunCountdown(float timeLeft);
  void WaitForRow(float timeLeft);
  void StopWaiting();
  void End();
  void OnBoosterChanged(Game::BoosterType type, bool isEnabled);

  Game::ChangeBoosterTypeMutiplierEvent changeBoosterTypeMutiplier;
  std::string id;
  Game::BoosterType boosterType{};
  float multiplier = 1;
  float duration = 0;

  bool isActive = false;
  bool isRunning = false;
  double endTime = 0;  // game time at which this item's booster ends
  Settings::UI::Tabs::BoostersSettings* settings = nullptr;
  platform::EventToken settingsToken;
  // The countdown of the row that shows this booster; none while no row answers, and then a
  // routine of the hidden host watches for a row and for the end.
  platform::Handle<Utilities::Timer> rowTimer;
  platform::RoutineHandle waitingRoutine;
};

}  // namespace UI::ListItems::Booster

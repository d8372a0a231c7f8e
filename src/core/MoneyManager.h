#pragma once

#include "core/IncomeFactorEvents.h"
#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/data/DataIssues.h"
#include "platform/data/SettingsAsset.h"

#include <string_view>
#include <tuple>

namespace platform {
class SceneObject;
}

namespace Game {

class Costable;

// Turns the value of a costable retired with payment into income: multiplies it by the running
// income booster and money bonus (Money only) and announces it through the positional
// GameData::IncreaseMoney, so the money display flies it to its counter and credits it there.
// With no display listening, the announced income is lost.
class MoneyManager : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "MoneyManager";
  // Both optional: with no source, its factor stays 1. boostersSettings is the settings asset
  // that announces booster multipliers; bonusView the object whose component announces bonuses.
  static auto Fields() {
    return std::tuple{platform::Field{"boostersSettings", &MoneyManager::boostersSettings},
                      platform::Field{"bonusView", &MoneyManager::bonusView}};
  }
  void Validate(platform::DataIssues& issues) const;

  // The costable's value now: Cost times both income factors for Money, Cost alone otherwise.
  float GetCost(const Costable& costable) const;
  // Attaches the income handler to the costable's AddMoney; done each time it leaves the pool.
  void Subscribe(Costable& costable);

  // The receiving side of the announcements. A MultiplierIncome booster sets the booster factor
  // while enabled and 1 when it ends; a Money bonus likewise the bonus factor. Others are ignored.
  void OnChangeBoosterTypeMutiplier(BoosterType boosterType, float multiplier, float time, bool isEnabled);
  void OnBonusStateChange(const IBonus& bonus, bool isEnabled);

  float BoosterIncomeMultiplier() const { return boosterIncomeMultiplier; }
  float BonusIncomeMultiplier() const { return bonusIncomeMultiplier; }

  // Replace the scene's references; a live manager moves its subscriptions at once.
  void SetBoostersSettings(platform::SettingsAsset* value);
  void SetBonusView(platform::SceneObject* value);

  // Both factors return to 1, then the manager listens to its sources until disabled; the
  // factors keep their values while it is disabled.
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SubscribeSources();
  void UnsubscribeSources();
  void OnAddMoney(Costable& costable);

  platform::SettingsAsset* boostersSettings = nullptr;
  platform::Handle<platform::SceneObject> bonusView;

  float boosterIncomeMultiplier = 1;
  float bonusIncomeMultiplier = 1;

  BoosterSubscription boosters;
  BonusSubscription bonuses;
};

}  // namespace Game

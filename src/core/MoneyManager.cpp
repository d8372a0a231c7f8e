/*
 * Pays for sold costables at the current income factors. Booster and bonus announcements set one
 * factor each, and a costable raising AddMoney has its cost multiplied by both and passed on to
 * GameData as an income at its position. The subscriptions to the two sources follow the enabled
 * state: they start in OnEnable and end in OnDisable.
 */
#include "core/MoneyManager.h"

#include "core/Costable.h"
#include "core/GameData.h"
#include "platform/SceneObject.h"

namespace Game {

void MoneyManager::Validate(platform::DataIssues& issues) const {
  // An empty reference is valid; only one that is set but cannot announce is reported.
  if (boostersSettings && !dynamic_cast<IBoosterMultiplierSource*>(boostersSettings))
    issues.Add("boostersSettings", "this settings asset announces no booster multipliers");
  if (const platform::SceneObject* object = bonusView.Get(); object && !FindBonusSource(*object))
    issues.Add("bonusView", "no component of this object announces bonus states");
}

float MoneyManager::GetCost(const Costable& costable) const {
  const float cost = costable.Cost();
  if (costable.GetMoneyType() != MoneyType::Money) return cost;
  // The factors multiply rather than add: a cost of 10 with a booster of 2 and a bonus of 3 gives
  // 60.
  return cost * (boosterIncomeMultiplier * bonusIncomeMultiplier);
}

void MoneyManager::Subscribe(Costable& costable) {
  // The costable may outlive the manager (a pooled piece at scene teardown).
  costable.AddMoney.Subscribe([manager = platform::Handle<MoneyManager>(this)](Costable& sold) {
    // Once the manager is gone the handle yields null and the sale pays nothing.
    if (MoneyManager* m = manager.Get()) m->OnAddMoney(sold);
  });
}

void MoneyManager::OnAddMoney(Costable& costable) {
  const float cost = GetCost(costable);
  const MoneyType moneyType = costable.GetMoneyType();
  // Read during the AddMoney event, while the costable is still where it was sold; Push parks it
  // right afterwards.
  const platform::Vector3 position = costable.Position();
  GameData::IncreaseMoney(cost, moneyType, position, 0, true);
}

void MoneyManager::OnChangeBoosterTypeMutiplier(BoosterType boosterType, float multiplier, float /*time*/,
                                                bool isEnabled) {
  if (boosterType != BoosterType::MultiplierIncome) return;
  boosterIncomeMultiplier = isEnabled ? multiplier : 1;
}

void MoneyManager::OnBonusStateChange(const IBonus& bonus, bool isEnabled) {
  if (bonus.GetBonusType() != BonusType::Money) return;
  bonusIncomeMultiplier = isEnabled ? bonus.GetMoneyMultiplier() : 1;
}

void MoneyManager::SetBoostersSettings(platform::SettingsAsset* value) {
  // Ends both subscriptions, and SubscribeSources restarts both, though only one source changes.
  // On a disabled manager just the reference is stored, and OnEnable subscribes to it later.
  UnsubscribeSources();
  boostersSettings = value;
  if (IsActiveAndEnabled()) SubscribeSources();
}

void MoneyManager::SetBonusView(platform::SceneObject* value) {
  UnsubscribeSources();
  bonusView = value;
  if (IsActiveAndEnabled()) SubscribeSources();
}

void MoneyManager::OnEnable() {
  // An effect that ended while the manager was disabled was never heard, so its old factor would
  // otherwise stay in force.
  boosterIncomeMultiplier = 1;
  bonusIncomeMultiplier = 1;
  SubscribeSources();
}

void MoneyManager::OnDisable() { UnsubscribeSources(); }

void MoneyManager::SubscribeSources() {
  // The handlers hold a bare this, so the subscriptions must end before the manager does;
  // OnDisable sees to that.
  boosters.Start(TypeName, boostersSettings, [this](BoosterType type, float multiplier, float time, bool isEnabled) {
    OnChangeBoosterTypeMutiplier(type, multiplier, time, isEnabled);
  });
  bonuses.Start(TypeName, bonusView.Get(),
                [this](const IBonus& bonus, bool isEnabled) { OnBonusStateChange(bonus, isEnabled); });
}

void MoneyManager::UnsubscribeSources() {
  boosters.Stop();
  bonuses.Stop();
}

}  // namespace Game

/*
 * Sells a booster against a currency balance. A click takes the cost, starts the booster and
 * schedules a refresh of the row; a change of the same currency's balance refreshes it as well.
 */
#include "progression/BoosterListItemMoney.h"

#include "core/GameData.h"
#include "platform/data/DataIssues.h"
#include "platform/data/EnumNames.h"
#include "runtime/CoroutineUtils.h"

#include <fmt/format.h>

#include <cmath>

namespace UI::ListItems::Booster {

bool BoosterListItemMoney::IsPurchasable() const { return !IsActive() && GameData::GetMoney(moneyType) >= cost; }

void BoosterListItemMoney::OnButtonClick() {
  // Tests the purchase again at the click, so a row drawn before the balance fell charges nothing.
  // A balance equal to the cost is enough.
  if (GameData::GetMoney(moneyType) < cost || IsActive()) return;
  GameData::IncreaseMoney(-cost, moneyType);
  Utilities::CoroutineUtils::StartCoroutine(Utilities::CoroutineUtils::ExecuteAfter([this] { InvokeUIRefresh(); }));
  StartBooster();
}

void BoosterListItemMoney::Initialize(Settings::UI::Tabs::BoostersSettings& boostersSettings) {
  BoosterListItem::Initialize(boostersSettings);
  // A repeated Initialize drops the earlier subscription, or one balance change would refresh the
  // row twice.
  if (subscribedToMoney) GameData::MoneyChange().Unsubscribe(moneyToken);
  moneyToken = GameData::MoneyChange().Subscribe([this](float, ::MoneyType type) {
    if (type == moneyType) InvokeUIRefresh();
  });
  subscribedToMoney = true;
}

void BoosterListItemMoney::Validate(platform::DataIssues& issues) const {
  BoosterListItem::Validate(issues);
  // A cost of -5 would pass +5 to IncreaseMoney at the purchase.
  if (!(std::isfinite(cost) && cost >= 0))
    issues.Add("cost", fmt::format("must be a finite amount of 0 or more, got {}", cost));
  if (platform::EnumName(moneyType).empty())
    issues.Add("moneyType", fmt::format("not a MoneyType ({})", static_cast<int>(moneyType)));
}

}  // namespace UI::ListItems::Booster

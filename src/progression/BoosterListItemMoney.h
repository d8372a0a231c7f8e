#pragma once

#include "core/MoneyType.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "progression/BoosterListItem.h"

#include <string>
#include <string_view>
#include <tuple>

namespace UI::ListItems::Booster {

// A booster bought with money or gems; it cannot be bought while a booster of its type runs.
class BoosterListItemMoney : public BoosterListItem {
 public:
  static constexpr std::string_view TypeName = "BoosterListItemMoney";

  float Cost() const { return cost; }
  ::MoneyType CostMoneyType() const { return moneyType; }

  bool ShowButtonOptions() const override { return true; }
  bool ShowOptionsButton() const override { return false; }
  // Not running, and the balance covers the cost.
  bool IsPurchasable() const override;
  // The cost in full ("1500"), not abbreviated.
  std::string PriceText() const override { return NumberText(cost); }
  void OnButtonClick() override;
  // Also refreshes the row whenever its currency's balance changes.
  void Initialize(Settings::UI::Tabs::BoostersSettings& boostersSettings) override;

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    return std::tuple_cat(BoosterListItem::Fields(),
                          std::tuple{Field{"cost", &BoosterListItemMoney::cost, FieldUse::Required},
                                     Field{"moneyType", &BoosterListItemMoney::moneyType, FieldUse::Required}});
  }
  void Validate(platform::DataIssues& issues) const;

 private:
  float cost = 0;
  ::MoneyType moneyType = ::MoneyType::Money;
  platform::EventToken moneyToken;
  bool subscribedToMoney = false;
};

}  // namespace UI::ListItems::Booster

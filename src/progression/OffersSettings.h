#pragma once

#include "platform/ComponentType.h"
#include "progression/RareOreRewardedListItem.h"
#include "progression/Tab.h"

#include <memory>
#include <tuple>
#include <vector>

namespace platform {
class DataIssues;
}

namespace Settings::UI::Tabs {

// The offers tab (`settings/OffersSettings.json`): the rare-ore offers. When loaded it asks each
// offer to restore a cooldown that was running when the game last closed.
class OffersSettings : public Tab {
 public:
  static constexpr std::string_view TypeName = "OffersSettings";

  using Item = ::UI::ListItems::RareOreRewardedListItem;

  const std::vector<std::unique_ptr<Item>>& RareOreOffers() const { return rareOreOffers; }
  std::vector<::UI::ListItems::ListItem*> GetTabItems() const override;

  void OnEnable() override;

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    return std::tuple_cat(Tab::Fields(), std::tuple{Field{"rareOreOffers", &OffersSettings::rareOreOffers,
                                                          FieldUse::Required | FieldUse::NonEmpty}});
  }
  void Validate(platform::DataIssues& issues) const { Tab::Validate(issues); }

 private:
  std::vector<std::unique_ptr<Item>> rareOreOffers;
};

}  // namespace Settings::UI::Tabs

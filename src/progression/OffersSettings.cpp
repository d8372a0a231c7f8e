#include "progression/OffersSettings.h"

namespace Settings::UI::Tabs {

std::vector<::UI::ListItems::ListItem*> OffersSettings::GetTabItems() const {
  std::vector<::UI::ListItems::ListItem*> items;
  items.reserve(rareOreOffers.size());
  for (const auto& item : rareOreOffers) items.push_back(item.get());
  return items;
}

void OffersSettings::OnEnable() {
  // The rows do not exist yet: each offer restores its cooldown once its row binds.
  for (const auto& item : rareOreOffers) item->Initialize();
}

}  // namespace Settings::UI::Tabs

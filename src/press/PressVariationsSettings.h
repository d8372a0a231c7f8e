#pragma once

#include "platform/ComponentType.h"
#include "press/PressVariation.h"
#include "progression/Tab.h"

#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

namespace platform {
class DataIssues;
}

namespace Settings::UI::Tabs {

// The press variants (`settings/PressVariationsSettings.json`), and the press tab of the bottom
// list: its items are the active variant's press upgrades. The active variant is the one whose
// index the store keeps under "CurrentPressIndex" (the first when the key is absent).
class PressVariationsSettings : public Tab {
 public:
  static constexpr std::string_view TypeName = "PressVariationsSettings";
  static constexpr std::string_view CurrentPressIndexKey = "CurrentPressIndex";

  const std::vector<Game::Press::PressVariation>& PressVariations() const { return pressVariations; }
  // The stored index; a stored index outside the list is reported once and the first variant
  // is used, so a bad store never stops the press.
  int CurrentPressIndex() const;
  // Null only for an empty list, which loaded settings never have.
  const Game::Press::PressVariation* CurrentPressVariation() const;
  // The active variant's press upgrades.
  std::vector<::UI::ListItems::ListItem*> GetTabItems() const override;

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    return std::tuple_cat(Tab::Fields(), std::tuple{Field{"pressVariations", &PressVariationsSettings::pressVariations,
                                                          FieldUse::Required | FieldUse::NonEmpty}});
  }
  void Validate(platform::DataIssues& issues) const;

 private:
  std::vector<Game::Press::PressVariation> pressVariations;
  mutable std::optional<int> reportedIndex;
};

}  // namespace Settings::UI::Tabs

/*
 * Holds the shared row looks in four lists, one for each kind of item. Fields ties the lists to
 * their keys in the data, Validate checks them, and the accessors hand them out read-only.
 */
#pragma once

#include "platform/ComponentType.h"
#include "platform/data/SettingsAsset.h"
#include "progression/ButtonItemBooster.h"
#include "progression/ButtonItemPressUpgrade.h"
#include "progression/ButtonItemSmelterUpgrade.h"
#include "progression/ButtonItemUpgrade.h"

#include <tuple>
#include <vector>

namespace platform {
// A forward declaration is enough here, as Validate takes the issues by reference.
class DataIssues;
}

namespace Settings::UI::Tabs {

// The shared looks of the rows whose items take their display settings from here
// (`settings/ButtonsSettings.json`): one entry per member of each enumeration.
class ButtonsSettings : public platform::SettingsAsset {
 public:
  static constexpr std::string_view TypeName = "ButtonsSettings";

  // Returns the stored list itself, not a copy, so the reference is good for as long as this
  // settings object lives.
  const std::vector<::UI::ListItems::Buttons::ButtonItemUpgrade>& ButtonItemsUpgrades() const {
    return buttonItemsUpgrades;
  }
  const std::vector<::UI::ListItems::Buttons::ButtonItemPressUpgrade>& ButtonItemsPressUpgrades() const {
    return buttonItemsPressUpgrades;
  }
  const std::vector<::UI::ListItems::Buttons::ButtonItemBooster>& ButtonItemsBoosters() const {
    return buttonItemsBoosters;
  }
  const std::vector<::UI::ListItems::Buttons::ButtonItemSmelterUpgrade>& SmeltersUpgrades() const {
    return smeltersUpgrades;
  }

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    // These strings are the keys in the data and are repeated in Validate; note that
    // smeltersUpgrades lacks the prefix of the other three.
    return std::tuple{Field{"buttonItemsUpgrades", &ButtonsSettings::buttonItemsUpgrades, FieldUse::Required},
                      Field{"buttonItemsPressUpgrades", &ButtonsSettings::buttonItemsPressUpgrades, FieldUse::Required},
                      Field{"buttonItemsBoosters", &ButtonsSettings::buttonItemsBoosters, FieldUse::Required},
                      Field{"smeltersUpgrades", &ButtonsSettings::smeltersUpgrades, FieldUse::Required}};
  }
  // Every list has exactly one entry per member of its enumeration.
  void Validate(platform::DataIssues& issues) const;

 private:
  // Four separate vectors, because the entries are held by value and each kind has its own key
  // type.
  std::vector<::UI::ListItems::Buttons::ButtonItemUpgrade> buttonItemsUpgrades;
  std::vector<::UI::ListItems::Buttons::ButtonItemPressUpgrade> buttonItemsPressUpgrades;
  std::vector<::UI::ListItems::Buttons::ButtonItemBooster> buttonItemsBoosters;
  std::vector<::UI::ListItems::Buttons::ButtonItemSmelterUpgrade> smeltersUpgrades;
};

}  // namespace Settings::UI::Tabs

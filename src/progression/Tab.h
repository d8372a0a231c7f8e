#pragma once

#include "platform/ComponentType.h"
#include "platform/data/SettingsAsset.h"

#include <string>
#include <tuple>
#include <vector>

namespace platform {
class DataIssues;
}
namespace UI::ListItems {
class ListItem;
}

namespace Settings::UI::Tabs {

// A settings asset that hands out list items to the bottom list. Tabs with the same id share one
// page; a disabled tab is left out when the list is built. Callers go through GetTabItems().
class Tab : public platform::SettingsAsset {
 public:
  static constexpr std::string_view TypeName = "Tab";

  bool IsEnabled() const { return isEnabled; }
  int TabID() const { return tabID; }
  const std::string& TabSprite() const { return tabSprite; }
  const std::string& SelectedTabSprite() const { return selectedTabSprite; }

  // The tab's items in its own order; the tab keeps owning them.
  virtual std::vector<::UI::ListItems::ListItem*> GetTabItems() const = 0;

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    return std::tuple{Field{"isEnabled", &Tab::isEnabled}, Field{"tabID", &Tab::tabID},
                      Field{"tabSprite", &Tab::tabSprite, FieldUse::Required | FieldUse::NonEmpty | FieldUse::Sprite},
                      Field{"selectedTabSprite", &Tab::selectedTabSprite,
                            FieldUse::Required | FieldUse::NonEmpty | FieldUse::Sprite}};
  }
  // Both sprites name a picture. A tab type with rules of its own calls this from its Validate.
  void Validate(platform::DataIssues& issues) const;

 protected:
  Tab() = default;

 private:
  bool isEnabled = true;
  int tabID = 0;
  std::string tabSprite;
  std::string selectedTabSprite;
};

}  // namespace Settings::UI::Tabs

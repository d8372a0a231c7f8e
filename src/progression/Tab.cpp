#include "progression/Tab.h"

#include "platform/data/DataIssues.h"

namespace Settings::UI::Tabs {

void Tab::Validate(platform::DataIssues& issues) const {
  // The field table's NonEmpty does not catch an empty text, so the sprites are checked here.
  if (tabSprite.empty()) issues.Add("tabSprite", "must not be empty");
  if (selectedTabSprite.empty()) issues.Add("selectedTabSprite", "must not be empty");
}

}  // namespace Settings::UI::Tabs

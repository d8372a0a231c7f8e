/*
 * Checks the four lists of shared row looks, each against its own enumeration, and reports what it
 * finds to the given issues.
 */
#include "progression/ButtonsSettings.h"

#include "runtime/OnePerMember.h"

namespace Settings::UI::Tabs {

void ButtonsSettings::Validate(platform::DataIssues& issues) const {
  using namespace ::UI::ListItems;
  // The two strings repeat the field names declared in Fields() of the settings and of the entry,
  // so a rename there has to be made here too.
  Utilities::CheckOnePerMember<UpgradeType>(
      issues, "buttonItemsUpgrades", "upgradeType", buttonItemsUpgrades, [](const auto& e) { return e.UpgradeType(); },
      "entry");
  Utilities::CheckOnePerMember<Upgrades::Piece::Press::PressUpgradeType>(
      issues, "buttonItemsPressUpgrades", "upgradeType", buttonItemsPressUpgrades,
      [](const auto& e) { return e.UpgradeType(); }, "entry");
  Utilities::CheckOnePerMember<::Game::BoosterType>(
      issues, "buttonItemsBoosters", "boosterType", buttonItemsBoosters, [](const auto& e) { return e.BoosterType(); },
      "entry");
  Utilities::CheckOnePerMember<Upgrades::Piece::Smelter::SmelterUpgradeType>(
      issues, "smeltersUpgrades", "upgradeType", smeltersUpgrades, [](const auto& e) { return e.UpgradeType(); },
      "entry");
}

}  // namespace Settings::UI::Tabs

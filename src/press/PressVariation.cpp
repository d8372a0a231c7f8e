/*
 * Finds a press variant's upgrades by type and checks its loaded data. GetCurrentUpgrade goes
 * through GetUpgradeListItem, so both settle on the same item and answer a missing type with an
 * empty result.
 */
#include "press/PressVariation.h"

#include "platform/SceneObject.h"
#include "platform/data/DataIssues.h"
#include "runtime/OnePerMember.h"

#include <fmt/format.h>

#include <cmath>

namespace Game::Press {

std::string PressVariation::Name() const {
  const PressController* pressTemplate = press.Get();
  return pressTemplate ? pressTemplate->Object().Name() : std::string();
}

PressVariation::UpgradeItem* PressVariation::GetUpgradeListItem(UpgradeType upgradeType) const {
  // Null entries are skipped, and of two items with one type the first in list order wins.
  for (const auto& item : pressUpgrades)
    if (item && item->UpgradeType() == upgradeType) return item.get();
  return nullptr;
}

std::optional<::UI::ListItems::Upgrade> PressVariation::GetCurrentUpgrade(UpgradeType upgradeType,
                                                                          bool /*useDebug*/) const {
  if (const UpgradeItem* item = GetUpgradeListItem(upgradeType)) return item->CurrentLevelUpgrade();
  return std::nullopt;
}

void PressVariation::Validate(platform::DataIssues& issues) const {
  Utilities::CheckOnePerMember<UpgradeType>(
      issues, "pressUpgrades", "upgradeType", pressUpgrades, [](const auto& item) { return item->UpgradeType(); },
      "item");
  // The negated comparison rejects NaN along with zero and negatives; infinity is above 0, so it
  // takes isfinite to reject it.
  if (!(minPressMoveTime > 0) || !std::isfinite(minPressMoveTime))
    issues.Add("minPressMoveTime", fmt::format("must be a number of seconds above 0, got {}", minPressMoveTime));
}

}  // namespace Game::Press

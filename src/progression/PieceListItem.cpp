#include "progression/PieceListItem.h"

#include "progression/UpgradeSettings.h"

#include <fmt/format.h>

namespace UI::ListItems::Upgrades::Piece {

void PieceListItem::Initialize(const Settings::UI::Tabs::UpgradeSettings& settings) {
  upgradeSettings = &settings;
  isActiveInGame = false;
}

bool PieceListItem::IsEnabled() const {
  if (isActiveInGame) return true;
  if (!UpgradeListItem::IsEnabled()) return false;
  if (IsOwned()) return true;
  if (!upgradeSettings) return false;
  const auto& list = upgradeSettings->PiecesUpgrades();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() != this) continue;
    return i == 0 || list[i - 1]->CurrentLevelUpgrade().Level() > 0;
  }
  // Not an ore type of the list (a rare type): nothing precedes it, so only owning it shows it.
  return false;
}

std::string PieceListItem::GetPrefsKey() const { return fmt::format("piecesUpgrades{}", prefsKeyIndex); }

}  // namespace UI::ListItems::Upgrades::Piece

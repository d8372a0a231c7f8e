/*
 * Builds the storage key of a rare ore type from its index and checks the designer data, on top of
 * the checks of UpgradeListItem.
 */
#include "progression/RarePieceListItem.h"

#include "platform/data/DataIssues.h"

#include <fmt/format.h>

#include <cmath>

namespace UI::ListItems::Upgrades::Piece {

std::string RarePieceListItem::GetPrefsKey() const { return fmt::format("rarePiecesUpgrades{}", PrefsKeyIndex()); }

void RarePieceListItem::Validate(platform::DataIssues& issues) const {
  UpgradeListItem::Validate(issues);
  // An index of -1 would give "rarePiecesUpgrades-1", which IsUpgradeLevelKey does not accept,
  // since only digits may follow the prefix.
  if (PrefsKeyIndex() < 0)
    issues.Add("prefsKeyIndex",
               fmt::format("a rare ore type needs a storage index of 0 or more, got {}", PrefsKeyIndex()));
  // The finite test is needed because NaN and positive infinity both pass "not below 0".
  if (!std::isfinite(pieceCost) || pieceCost < 0)
    issues.Add("pieceCost", fmt::format("must be a number not below 0, got {}", pieceCost));
  if (!std::isfinite(pieceHealthMultiplier) || pieceHealthMultiplier <= 0)
    issues.Add("pieceHealthMultiplier", fmt::format("must be a number above 0, got {}", pieceHealthMultiplier));
}

}  // namespace UI::ListItems::Upgrades::Piece

#pragma once

#include "platform/ComponentType.h"
#include "progression/PieceListItem.h"

#include <string>
#include <tuple>

namespace platform {
class DataIssues;
}

namespace UI::ListItems::Upgrades::Piece {

// A rare ore type, mixed into the spawns by chance: the current row's value is that chance in
// percent. Its storage index is designer data (the tab does not renumber rare types).
class RarePieceListItem : public PieceListItem {
 public:
  static constexpr std::string_view TypeName = "RarePieceListItem";

  float PieceCost() const { return pieceCost; }
  float PieceHealthMultiplier() const { return pieceHealthMultiplier; }

  std::string GetPrefsKey() const override;  // "rarePiecesUpgrades0"

  static auto Fields() {
    using platform::Field;
    return std::tuple_cat(PieceListItem::Fields(),
                          std::tuple{Field{"pieceCost", &RarePieceListItem::pieceCost},
                                     Field{"pieceHealthMultiplier", &RarePieceListItem::pieceHealthMultiplier}});
  }
  // The table's rules, a storage index of its own (not the default -1), a sale value that is not
  // negative and a health factor above 0.
  void Validate(platform::DataIssues& issues) const;

 private:
  float pieceCost = 0;
  float pieceHealthMultiplier = 1;
};

}  // namespace UI::ListItems::Upgrades::Piece

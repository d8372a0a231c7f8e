#pragma once

#include "core/MoneyType.h"
#include "platform/ComponentType.h"
#include "platform/Handle.h"
#include "platform/SceneObject.h"
#include "progression/UpgradeListItem.h"

#include <string>
#include <tuple>

namespace Settings::UI::Tabs {
class UpgradeSettings;
}

namespace UI::ListItems::Upgrades::Piece {

// An ore type. Its first purchase unlocks the type; the current row's value is the sale value of
// one piece of it. Ore types unlock one after another in the order of the upgrades tab, so a row
// is shown only once its predecessor has been bought.
//
// The piece is a scene template and the material a name: the pieces themselves are built
// elsewhere and look the type up here.
class PieceListItem : public UpgradeListItem {
 public:
  static constexpr std::string_view TypeName = "PieceListItem";
  static constexpr int DefaultPrefsKeyIndex = -1;

  // Whether the piece spawner currently spawns this type; written by the spawner only.
  bool IsActiveInGame() const { return isActiveInGame; }
  void SetActiveInGame(bool active) { isActiveInGame = active; }

  const platform::Handle<platform::SceneObject>& Piece() const { return piece; }
  const std::string& PieceMaterial() const { return pieceMaterial; }
  ::MoneyType MoneyType() const { return moneyType; }
  int TypeID() const { return index; }
  int PrefsKeyIndex() const { return prefsKeyIndex; }
  // The upgrades tab gives ore types their list position, so the key follows the position.
  void SetPrefsKeyIndex(int keyIndex) { prefsKeyIndex = keyIndex; }

  // Keeps the tab the type is listed in and clears IsActiveInGame.
  void Initialize(const Settings::UI::Tabs::UpgradeSettings& settings);

  bool ShowButtonOptions() const override { return true; }
  bool ShowOptionsButton() const override { return false; }
  // Shown while spawned; otherwise the first type, an owned one, and the one after an owned one.
  bool IsEnabled() const override;
  std::string GetPrefsKey() const override;  // "piecesUpgrades2"
  // Ore types carry their own look.
  void SetButtonSettings(const Settings::UI::Tabs::ButtonsSettings&) override {}

  static auto Fields() {
    using platform::Field;
    return std::tuple_cat(
        UpgradeListItem::Fields(),
        std::tuple{Field{"piece", &PieceListItem::piece}, Field{"pieceMaterial", &PieceListItem::pieceMaterial},
                   Field{"moneyType", &PieceListItem::moneyType}, Field{"prefsKeyIndex", &PieceListItem::prefsKeyIndex},
                   Field{"Index", &PieceListItem::index}});
  }

 protected:
  // Own level above 0: the type is owned. For a type outside the ore list (a rare type) this is
  // the whole rule.
  bool IsOwned() const { return CurrentLevelUpgrade().Level() > 0; }

 private:
  bool isActiveInGame = false;
  platform::Handle<platform::SceneObject> piece;
  std::string pieceMaterial;
  ::MoneyType moneyType = ::MoneyType::Money;
  int prefsKeyIndex = DefaultPrefsKeyIndex;
  int index = 0;
  const Settings::UI::Tabs::UpgradeSettings* upgradeSettings = nullptr;
};

}  // namespace UI::ListItems::Upgrades::Piece

#pragma once

#include "core/IncomeFactorEvents.h"
#include "pieces/PiecesController.h"
#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "progression/Boostmeter.h"
#include "progression/UpgradeSettings.h"
#include "transport/Smelter.h"

#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace platform {
class DataIssues;
class SettingsAsset;
}  // namespace platform

namespace Game::Smelters {

// Decides which smelter melts which ore type as the types in play change, hands the speed
// booster and the boost meter's factor to every smelter, and makes a smelter finish early when
// the last piece of its ore type has come in.
//
// Before the second screen is bought it only remembers every type that spawned, so that the
// unlock can hand out those still in play.
class SmeltersController : public platform::Component {
 public:
  using PieceListItem = Pieces::PiecesController::PieceListItem;
  using PieceTypes = Pieces::PiecesController::PieceTypes;
  static constexpr std::string_view TypeName = "SmeltersController";

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    using C = SmeltersController;
    return std::tuple{Field{"smelters", &C::smelters, FieldUse::Required | FieldUse::NonEmpty},
                      Field{"pController", &C::pController, FieldUse::Required}, Field{"boostmeter", &C::boostmeter},
                      Field{"boostersSettings", &C::boostersSettings},
                      Field{"upgradeSettings", &C::upgradeSettings, FieldUse::Required}};
  }
  // boostersSettings, when given, must announce booster multipliers.
  void Validate(platform::DataIssues& issues) const;

  // ---- Set-up in code, before it wakes.
  void SetReferences(std::vector<Smelter*> list, Pieces::PiecesController* pieces,
                     const Settings::UI::Tabs::UpgradeSettings* upgrades, platform::SettingsAsset* boosters);

  // The ore types the spawner now spawns, highest first.
  void OnActivePieceTypesChange(const PieceTypes& types);
  // The boost meter's factor on every smelter's melt pace; 1 without a boost meter.
  void OnMultiplierChange(float multiplier);
  // A GameSpeed booster paces every melt while it runs; income boosters are not for smelters.
  void OnChangeBoosterTypeMutiplier(BoosterType boosterType, float multiplier, float time, bool isEnabled);

  // Every ore type that spawned while the second screen was locked, in order of appearance.
  const std::vector<PieceListItem*>& ActiveTypes() const { return activeTypes; }
  bool IsUnlocked() const;

  void Awake() override;
  void OnEnable() override;
  // With the second screen already bought (a saved game), the types in play are handed out now:
  // the spawner announced them before anyone listened.
  void Start() override;
  void OnDisable() override;

 private:
  void AssignTypes(const PieceTypes& types);
  void RetireSpentTypes();
  bool IsSpawning(int typeID) const;
  void OnUnlock();
  void OnPieceEnter(Smelter& smelter, int typeID);

  // Designer fields.
  std::vector<platform::Handle<Smelter>> smelters;
  platform::Handle<Pieces::PiecesController> pController;
  platform::Handle<UI::Boosters::Boostmeter> boostmeter;
  platform::SettingsAsset* boostersSettings = nullptr;
  const Settings::UI::Tabs::UpgradeSettings* upgradeSettings = nullptr;

  // Run-time state.
  std::vector<PieceListItem*> activeTypes;
  std::vector<Smelter*> freeSmelters;  // scratch of AssignTypes, kept so assignment never allocates
  PieceTypes unlockTypes;              // scratch of OnUnlock
  PieceTypes spawningTypes;            // the spawner's types as it last announced them
  platform::EventToken typesToken;
  platform::EventToken boostmeterToken;
  platform::EventToken unlockToken;
  platform::Event<>* unlockEvent = nullptr;
  std::vector<std::pair<platform::Handle<Smelter>, platform::EventToken>> pieceEnterTokens;
  BoosterSubscription boosters;
};

}  // namespace Game::Smelters

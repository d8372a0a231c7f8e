/*
 * Links the ore spawner's announcements to a list of smelters. A change of spawning types is
 * stored in spawningTypes, then RetireSpentTypes clears finished types out of the smelters and
 * AssignTypes gives unowned ones to smelters that have room. While the unlock upgrade is at level
 * 0, announcements gather in activeTypes instead, and OnUnlock filters that list before the same
 * assignment. Swallowed pieces come back through OnPieceEnter, which consults spawningTypes before
 * it cuts a batch short. Subscriptions last from OnEnable to OnDisable, so the references must be
 * set before then.
 */
#include "transport/SmeltersController.h"

#include "platform/data/DataIssues.h"
#include "progression/PieceListItem.h"
#include "progression/UpgradeType.h"
#include "progression/UpgradeTypeListItem.h"

#include <algorithm>

namespace Game::Smelters {

using UI::ListItems::UpgradeType;

void SmeltersController::Validate(platform::DataIssues& issues) const {
  // The field holds a plain settings asset, so the cast is what finds out whether it can announce
  // multipliers. Null passes, as boosters are optional.
  if (boostersSettings && !dynamic_cast<IBoosterMultiplierSource*>(boostersSettings))
    issues.Add("boostersSettings", "this settings asset announces no booster multipliers");
}

void SmeltersController::SetReferences(std::vector<Smelter*> list, Pieces::PiecesController* pieces,
                                       const Settings::UI::Tabs::UpgradeSettings* upgrades,
                                       platform::SettingsAsset* boosters) {
  smelters.assign(list.begin(), list.end());
  pController = pieces;
  upgradeSettings = upgrades;
  boostersSettings = boosters;
}

bool SmeltersController::IsUnlocked() const {
  // Missing settings count as locked, so types are then gathered and not handed out.
  return upgradeSettings && upgradeSettings->GetCurrentUpgrade(UpgradeType::SmeltersUnlock).Level() > 0;
}

// ---- Lifecycle

void SmeltersController::Awake() {
  activeTypes.clear();
  activeTypes.reserve(16);
  // AssignTypes pushes at most one entry per handle, so this capacity is enough as long as the
  // smelter list does not grow later.
  freeSmelters.reserve(smelters.size());
  unlockTypes.reserve(16);
  pieceEnterTokens.reserve(smelters.size());
}

void SmeltersController::OnEnable() {
  if (Pieces::PiecesController* pieces = pController.Get())
    typesToken = pieces->ActivePieceTypesChange.Subscribe([this](const PieceTypes& t) { OnActivePieceTypesChange(t); });
  if (UI::Boosters::Boostmeter* meter = boostmeter.Get())
    boostmeterToken = meter->MultiplierChange.Subscribe([this](float multiplier) { OnMultiplierChange(multiplier); });
  // The handle is kept beside its token so that OnDisable unsubscribes from the very smelter the
  // token came from, and can skip one that no longer exists.
  for (const platform::Handle<Smelter>& handle : smelters)
    if (Smelter* smelter = handle.Get())
      pieceEnterTokens.emplace_back(
          handle, smelter->PieceEnter.Subscribe([this](Smelter& s, int typeID) { OnPieceEnter(s, typeID); }));
  boosters.Start(TypeName, boostersSettings, [this](BoosterType type, float multiplier, float time, bool isEnabled) {
    OnChangeBoosterTypeMutiplier(type, multiplier, time, isEnabled);
  });
  if (upgradeSettings) {
    unlockEvent = &upgradeSettings->GetUpgradeListItem(UpgradeType::SmeltersUnlock).LevelIncreased();
    unlockToken = unlockEvent->Subscribe([this] { OnUnlock(); });
  }
}

void SmeltersController::Start() {
  // Copied even while locked, because IsSpawning reads this list and not the pieces controller;
  // left empty, it would make types that are still spawning look finished.
  if (Pieces::PiecesController* pieces = pController.Get()) spawningTypes = pieces->ActivePieceTypes();
  if (Pieces::PiecesController* pieces = pController.Get(); pieces && IsUnlocked())
    AssignTypes(pieces->ActivePieceTypes());
}

void SmeltersController::OnDisable() {
  if (Pieces::PiecesController* pieces = pController.Get()) pieces->ActivePieceTypesChange.Unsubscribe(typesToken);
  if (UI::Boosters::Boostmeter* meter = boostmeter.Get()) meter->MultiplierChange.Unsubscribe(boostmeterToken);
  boostmeterToken = {};
  for (auto& [handle, token] : pieceEnterTokens)
    if (Smelter* smelter = handle.Get()) smelter->PieceEnter.Unsubscribe(token);
  pieceEnterTokens.clear();
  boosters.Stop();
  if (unlockEvent) unlockEvent->Unsubscribe(unlockToken);
  unlockEvent = nullptr;
}

// ---- Ore types

void SmeltersController::OnActivePieceTypesChange(const PieceTypes& types) {
  // Must come first: RetireSpentTypes asks IsSpawning, which would otherwise judge by the previous
  // announcement.
  spawningTypes = types;
  if (!IsUnlocked()) {
    for (PieceListItem* type : types)
      if (type && std::find(activeTypes.begin(), activeTypes.end(), type) == activeTypes.end())
        activeTypes.push_back(type);
    return;
  }
  // Retiring before assigning lets a smelter whose list has just been emptied take the new type as
  // its first, the one its buffer asks for.
  RetireSpentTypes();
  AssignTypes(types);
}

void SmeltersController::RetireSpentTypes() {
  // A type that stops spawning with no piece left in play has no last piece to end it: its
  // smelter would keep asking its buffer for it while the next type piled up there.
  const Pieces::PiecesController* pieces = pController.Get();
  if (!pieces) return;
  for (const platform::Handle<Smelter>& handle : smelters) {
    Smelter* smelter = handle.Get();
    if (!smelter) continue;
    // Walks backwards because RetireType removes entries from the list being read: a removal
    // leaves the lower indices valid. With two types it visits 1, then 0; with none, the test
    // fails before i is used.
    for (std::size_t i = smelter->AllowedPieceTypeIDs().size(); i-- > 0;) {
      const int id = smelter->AllowedPieceTypeIDs()[i];
      if (!IsSpawning(id) && pieces->CountPieces(id) == 0) smelter->RetireType(id);
    }
  }
}

bool SmeltersController::IsSpawning(int typeID) const {
  return std::any_of(spawningTypes.begin(), spawningTypes.end(),
                     [typeID](const PieceListItem* type) { return type && type->TypeID() == typeID; });
}

void SmeltersController::AssignTypes(const PieceTypes& types) {
  // Rebuilt in the order of the smelter list, so when several smelters could take a type, the
  // earliest gets it.
  freeSmelters.clear();
  for (const platform::Handle<Smelter>& handle : smelters)
    if (Smelter* smelter = handle.Get()) freeSmelters.push_back(smelter);

  const auto holdsAnyReported = [&](const Smelter& smelter) {
    return std::any_of(types.begin(), types.end(),
                       [&](const PieceListItem* type) { return type && smelter.HasTypeID(type->TypeID()); });
  };
  // Example: the types are 5, 4, 3 and smelter A holds 4 while B and C are empty. 5 skips A, which
  // holds a reported type, and goes to B; 4 is already owned; 3 goes to C.
  for (PieceListItem* type : types) {
    if (!type) continue;
    const int id = type->TypeID();
    // Searches the full list and not freeSmelters, since a smelter served earlier in this loop has
    // been erased from there. A type reported twice is therefore still assigned once.
    const bool owned = std::any_of(smelters.begin(), smelters.end(), [&](const platform::Handle<Smelter>& handle) {
      return handle && handle->HasTypeID(id);
    });
    if (owned) continue;
    // A smelter still finishing a type that is no longer reported may take the new one after it.
    const auto free = std::find_if(freeSmelters.begin(), freeSmelters.end(),
                                   [&](const Smelter* smelter) { return !holdsAnyReported(*smelter); });
    if (free == freeSmelters.end()) continue;  // its pieces wait in the tubes until a smelter frees up
    (*free)->AddAllowedPieceTypeID(id);
    freeSmelters.erase(free);
  }
}

// The candidates keep their order of appearance, so with more types than smelters the ones seen
// first are served first. Without a pieces controller both tests below are false and nothing is
// assigned.
void SmeltersController::OnUnlock() {
  const Pieces::PiecesController* pieces = pController.Get();
  unlockTypes.clear();
  for (PieceListItem* type : activeTypes) {
    const bool inPlay = pieces && pieces->CountPieces(type->TypeID()) > 0;
    const bool spawning = pieces && std::find(pieces->ActivePieceTypes().begin(), pieces->ActivePieceTypes().end(),
                                              type) != pieces->ActivePieceTypes().end();
    // Either test is enough: a type may have stopped spawning with pieces still lying about, or be
    // spawning with none out yet. One that fails both would occupy a smelter for ore that is not
    // there.
    if (inPlay || spawning) unlockTypes.push_back(type);
  }
  AssignTypes(unlockTypes);
}

void SmeltersController::OnPieceEnter(Smelter& smelter, int typeID) {
  const Pieces::PiecesController* pieces = pController.Get();
  // A count above zero means more of this ore can still arrive, so the batch goes on filling.
  if (!pieces || pieces->CountPieces(typeID) > 0) return;
  // A type still spawning has only run out for a moment. Taken from its smelter, it would leave
  // that smelter without types, its gate open to every type and its buffer asking for the old
  // one: the next pieces would pile up there for good.
  if (IsSpawning(typeID)) return;
  smelter.ForceMelting();
}

// ---- Pace

void SmeltersController::OnMultiplierChange(float multiplier) {
  for (const platform::Handle<Smelter>& handle : smelters)
    if (Smelter* smelter = handle.Get()) smelter->SetMeltTimeMultiplier(multiplier);
}

void SmeltersController::OnChangeBoosterTypeMutiplier(BoosterType boosterType, float multiplier, float /*time*/,
                                                      bool isEnabled) {
  if (boosterType == BoosterType::MultiplierIncome) return;
  // An ending booster resets the factor to 1 whatever multiplier comes with it: a booster of 2
  // sends 2 when it starts and 1 when it stops. The boost meter's factor has its own setter, so
  // neither overwrites the other.
  for (const platform::Handle<Smelter>& handle : smelters)
    if (Smelter* smelter = handle.Get()) smelter->SetSpeedMultiplier(isEnabled ? multiplier : 1.0f);
}

}  // namespace Game::Smelters

#pragma once

#include "audio/SoundType.h"
#include "core/ISuspendable.h"
#include "core/IncomeFactorEvents.h"
#include "core/MoneyManager.h"
#include "core/MoneyType.h"
#include "pieces/FunnelController.h"
#include "pieces/PieceBelt.h"
#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/Routine.h"
#include "platform/data/SettingsAsset.h"
#include "press/PressManager.h"
#include "runtime/IEnumeratorUtils.h"
#include "runtime/Reference.h"

#include <array>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace platform {
class DataIssues;
class Engine;
class Material;
class MaterialLibrary;
class SceneObject;
}  // namespace platform

namespace Settings::UI::Tabs {
class UpgradeSettings;
}

namespace UI::ListItems {
class UpgradeListItem;
namespace Upgrades::Piece {
class PieceListItem;
class RarePieceListItem;
}  // namespace Upgrades::Piece
}  // namespace UI::ListItems

namespace Game::Pieces {

class Piece;
class PieceSettings;

// Feeds the game with ore and breaks it. At the spawn-interval upgrade's pace it drops a ball of
// the next active ore type (now and then a rare one) at one of the two spawn points, unless the
// funnel says that side is occupied. It keeps the pieces lying in the press's pressure zone and,
// at every strike of the press, takes the strike's force from their health and breaks them
// along their template trees, each fragment carrying its share of the ball's value.
//
// It also prepares the templates once (health shares and parents), sets world gravity from the
// gravity upgrade, and follows boosters, bonuses and ore-type purchases. The tubes suspend it
// while a smelter buffer is full.
class PiecesController : public platform::Component, public ISuspendable {
 public:
  using PieceListItem = ::UI::ListItems::Upgrades::Piece::PieceListItem;
  using RarePieceListItem = ::UI::ListItems::Upgrades::Piece::RarePieceListItem;
  using PieceTypes = std::vector<PieceListItem*>;

  static constexpr std::string_view TypeName = "PiecesController";
  static constexpr std::string_view RareOreReleasedKey = "RareOreReleased";
  // Seconds after creation before the one-time rare ball is due.
  static constexpr float WaitTime = 60;
  static constexpr float ExplosionForce = 1000;
  static constexpr float ExplosionRadius = 10;

  // The ore types that spawn have changed; carries them, highest first.
  platform::Event<const PieceTypes&> ActivePieceTypesChange;
  const PieceTypes& ActivePieceTypes() const { return activePieceTypes; }

  // Live pieces of that ore type that are not rare.
  int CountPieces(int typeID) const;

  // Spawning pauses while suspended; repeats change nothing.
  void Suspend() override { isSuspended = true; }
  void Resume() override { isSuspended = false; }
  bool IsSuspended() const { return isSuspended; }

  // The receiving side of the press, boosters and bonuses. A booster type other than the two
  // known ones is refused with std::out_of_range ("boosterType").
  void OnPressCrush(float force);
  void OnChangeBoosterTypeMutiplier(BoosterType boosterType, float multiplier, float time, bool isEnabled);
  void OnBonusStateChange(const IBonus& bonus, bool isEnabled);
  float BallSpawnSpeedMultiplier() const { return ballSpawnSpeedMultiplier; }
  float BonusBallSpawnSpeedMultiplier() const { return bonusBallSpawnSpeedMultiplier; }

  // Every live piece this controller made and not yet retired, and those of them in the
  // pressure zone.
  const std::vector<platform::Handle<Piece>>& CurrentActivePieces() const { return currentActivePieces; }
  const std::vector<platform::Handle<Piece>>& CurrentActivePiecesUnderPressure() const {
    return currentActivePiecesUnderPressure;
  }

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    return std::tuple{Field{"pressManager", &PiecesController::pressManager, FieldUse::Required},
                      Field{"funnelController", &PiecesController::funnelController, FieldUse::Required},
                      Field{"bonusView", &PiecesController::bonusView},
                      Field{"conveyor", &PiecesController::conveyor},
                      Field{"moneyManager", &PiecesController::moneyManager, FieldUse::Required},
                      Field{"leftSpawnPosition", &PiecesController::leftSpawnPosition, FieldUse::Required},
                      Field{"rightSpawnPosition", &PiecesController::rightSpawnPosition, FieldUse::Required},
                      Field{"pieceSettings", &PiecesController::pieceSettings, FieldUse::Required},
                      Field{"upgradeSettings", &PiecesController::upgradeSettings, FieldUse::Required},
                      Field{"boostersSettings", &PiecesController::boostersSettings},
                      Field{"materialLibrary", &PiecesController::materialLibrary}};
  }
  // Every ore type has a template carrying a Piece and a material the library knows, one of
  // them is owned from the start (else nothing would ever spawn), and the sources announce what
  // they are taken for.
  void Validate(platform::DataIssues& issues) const;
  // What only the whole loaded scene shows, for the scene's load: the templates of every
  // controller's ore types are templates, and no fragment is larger than the piece it comes
  // from (compared by the area of their colliders' bounds), nor shared between trees in which
  // it would take different value shares. Throws platform::DataError naming each problem.
  static void CheckTemplates(platform::Engine& engine, std::string_view sceneFile);

  // For controllers set up in code, before they wake.
  void SetPressManager(Press::PressManager* value) { pressManager = value; }
  void SetFunnelController(FunnelController* value) { funnelController = value; }
  void SetBonusView(platform::SceneObject* value) { bonusView = value; }
  void SetMoneyManager(MoneyManager* value) { moneyManager = value; }
  void SetSpawnPositions(platform::SceneObject* left, platform::SceneObject* right) {
    leftSpawnPosition = left;
    rightSpawnPosition = right;
  }
  void SetPieceSettings(const PieceSettings* value) { pieceSettings = value; }
  void SetUpgradeSettings(const Settings::UI::Tabs::UpgradeSettings* value) { upgradeSettings = value; }
  void SetBoostersSettings(platform::SettingsAsset* value) { boostersSettings = value; }
  void SetMaterialLibrary(const platform::MaterialLibrary* value) { materialLibrary = value; }

  // Reads the stored rare-ball flag, prepares the templates and sets gravity.
  void Awake() override;
  void OnEnable() override;
  // Starts the spawn routine (again on a later enable, since disabling stops it).
  void Start() override;
  void OnDisable() override;

 private:
  struct SpawnPoint {
    platform::Handle<platform::SceneObject> position;
    Utilities::Reference<bool> occupied;
  };
  using TypeCursor = Utilities::AlphaAnimation::RangeEnumerator<PieceTypes>;

  void PrepareTemplates();
  void PrewarmPool();
  void ApplyGravity();
  void ComputeActivePieceTypes();
  platform::Routine SpawnRoutine();
  void SpawnBall(const SpawnPoint& point);
  Piece* SetPieceType(PieceListItem& pieceType);
  Piece* CreatePiece(Piece& pieceTemplate, const platform::Material& material, int typeID, ::MoneyType moneyType,
                     bool isRare);
  const platform::Material& MaterialOf(const PieceListItem& item, const Piece& pieceTemplate) const;
  void Crush(Piece& piece, float force);
  // A one-shot at a pitch of the entry's range; skipped when the catalogue has no such sound.
  void PlaySound(Audio::SoundType type);
  bool BreakPiece(Piece& current, Piece& initial);
  void OnCrossedPressureZone(Piece& piece, bool entered);
  void OnPieceDestroyed(Piece& piece);
  bool ShouldReleaseOre();
  void SubscribeSources();
  void UnsubscribeSources();

  platform::Handle<Press::PressManager> pressManager;
  platform::Handle<FunnelController> funnelController;
  platform::Handle<platform::SceneObject> bonusView;
  platform::Handle<PieceBelt> conveyor;  // optional: the belt that collects the smallest pieces
  platform::Handle<MoneyManager> moneyManager;
  platform::Handle<platform::SceneObject> leftSpawnPosition;
  platform::Handle<platform::SceneObject> rightSpawnPosition;
  const PieceSettings* pieceSettings = nullptr;
  const Settings::UI::Tabs::UpgradeSettings* upgradeSettings = nullptr;
  platform::SettingsAsset* boostersSettings = nullptr;
  const platform::MaterialLibrary* materialLibrary = nullptr;

  // Flat lists: pieces come and go many times a second, and a swap-remove costs no allocation.
  std::vector<platform::Handle<Piece>> currentActivePieces;
  std::vector<platform::Handle<Piece>> currentActivePiecesUnderPressure;
  std::vector<platform::Handle<Piece>> strikeSnapshot;  // crushing changes the set it walks
  std::vector<RarePieceListItem*> rareOrder;
  PieceTypes activePieceTypes;
  TypeCursor ienumActivePieceTypes{activePieceTypes};
  std::array<SpawnPoint, 2> ballSpawnPositions;

  float bonusBallSpawnSpeedMultiplier = 1;
  float ballSpawnSpeedMultiplier = 1;
  bool isSuspended = false;
  bool rareOreReleased = false;
  bool shouldReleaseOre = false;
  double releaseOreAt = 0;  // game time the one-time rare ball is due from
  bool started = false;
  platform::RoutineHandle spawnRoutine;

  platform::EventToken pressToken;
  platform::Event<>* gravityEvent = nullptr;  // settings live for the whole run
  platform::EventToken gravityToken;
  std::vector<std::pair<::UI::ListItems::UpgradeListItem*, platform::EventToken>> oreTypeTokens;
  BoosterSubscription boosters;
  BonusSubscription bonuses;
};

}  // namespace Game::Pieces

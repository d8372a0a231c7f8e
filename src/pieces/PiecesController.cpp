/*
 * Runs ore from spawn to crushing. Awake and Start set the templates' value shares and warm the
 * pool; a coroutine then takes the ore types in turn and drops balls at one of two points,
 * sometimes a rare one instead. Balls and fragments alike come through CreatePiece, whose event
 * hooks keep the lists of live pieces and of pieces in the pressure zone current. A press strike
 * lowers the health of the pieces in the zone and replaces broken ones with fragments from their
 * template tree. Upgrades, boosters and bonuses change gravity, spawn pace and the types in
 * rotation.
 */
#include "pieces/PiecesController.h"

#include "audio/AudioSourceListener.h"
#include "audio/SoundSettings.h"
#include "core/MoneyManager.h"
#include "core/PlayCounters.h"
#include "pieces/FunnelController.h"
#include "pieces/Piece.h"
#include "pieces/PieceSettings.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/data/DataError.h"
#include "platform/data/DataIssues.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlanarRotation.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "press/PressManager.h"
#include "progression/PieceListItem.h"
#include "progression/RarePieceListItem.h"
#include "progression/UpgradeSettings.h"
#include "runtime/ObjectPool.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <string>

namespace Game::Pieces {
namespace {

using ::UI::ListItems::UpgradeListItem;
using ::UI::ListItems::UpgradeType;
using PieceListItem = PiecesController::PieceListItem;
using RarePieceListItem = PiecesController::RarePieceListItem;

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    // std::tolower is undefined for negative values other than EOF, and a plain char may be
    // negative, hence the casts.
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

Piece* TemplatePiece(const PieceListItem& item) {
  const platform::SceneObject* object = item.Piece().Get();
  return object ? object->GetComponent<Piece>() : nullptr;
}

// Fills the gap with the last element, so removal shifts nothing but does not keep the order. Only
// the first match goes, so a list must not hold the same piece twice; a piece that is not listed
// is no error.
void SwapRemove(std::vector<platform::Handle<Piece>>& list, const Piece& piece) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].Raw() == &piece) {
      list[i] = list.back();
      list.pop_back();
      return;
    }
}

bool Contains(const std::vector<platform::Handle<Piece>>& list, const Piece& piece) {
  for (const auto& handle : list)
    if (handle.Raw() == &piece) return true;
  return false;
}

// The object's path as references write it: "/Screen/Box" in the scene, "#Ball/Half" in the
// templates.
std::string PathOf(const platform::SceneObject& object) {
  std::string path;
  const platform::SceneObject* o = &object;
  for (; o->Parent(); o = o->Parent()) path = "/" + o->Name() + path;
  return (o->GetScene().IsLoaded() ? "/" : "#") + o->Name() + path;
}

bool IsTemplate(const platform::SceneObject& object) { return &object.GetScene() == &object.GetEngine().Templates(); }

// The area of the world box around the piece's collider (its mesh when its collider is of
// another kind); negative when it has neither.
float BoundsArea(const Piece& piece) {
  // The first shape found decides: box, then polygon, then mesh. The -1 for none of them lets
  // CheckTemplates tell "no shape" from a real area of 0.
  const platform::SceneObject& object = piece.Object();
  if (const auto* box = object.GetComponent<platform::BoxCollider>()) {
    // Extents are half sizes, so the area is 2 * e.x times 2 * e.y: extents of 0.5 and 1 give 2.
    const platform::Vector3 e = box->BoundsExtents();
    return 4 * e.x * e.y;
  }
  if (const auto* polygon = object.GetComponent<platform::PolygonCollider>()) {
    const platform::Vector3 e = polygon->BoundsExtents();
    return 4 * e.x * e.y;
  }
  if (const auto* mesh = object.GetComponent<platform::MeshRenderer>()) {
    const platform::Rect r = mesh->WorldBounds();
    return r.Width() * r.Height();
  }
  return -1;
}

}  // namespace

// ---- Designer data ---------------------------------------------------------------------------

void PiecesController::Validate(platform::DataIssues& issues) const {
  // A cross-cast: the field holds a general settings asset, and only one that also implements the
  // multiplier interface can feed the boosters.
  if (boostersSettings && !dynamic_cast<IBoosterMultiplierSource*>(boostersSettings))
    issues.Add("boostersSettings", "this settings asset announces no booster multipliers");
  if (const platform::SceneObject* object = bonusView.Get(); object && !FindBonusSource(*object))
    issues.Add("bonusView", "no component of this object announces bonus states");
  if (!upgradeSettings) return;

  // Becomes true once an ordinary ore type starts at a level above 0. Rare types do not count,
  // because they only replace an ordinary type whose turn it is.
  bool owned = false;
  const auto check = [&](std::string_view list, const Settings::UI::Tabs::UpgradeSettings::ItemList& items, bool ore) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      const auto* type = dynamic_cast<const PieceListItem*>(items[i].get());
      if (!type) {
        issues.Add("upgradeSettings",
                   fmt::format("{}/{} of \"{}\" is not an ore type", list, i, upgradeSettings->Name()));
        // An entry of another kind has no template or material to look at, so its remaining checks
        // are skipped.
        continue;
      }
      const std::string which = fmt::format("{}/{} (\"{}\") of \"{}\"", list, i, type->Name(), upgradeSettings->Name());
      if (const platform::SceneObject* object = type->Piece().Get(); !object)
        issues.Add("upgradeSettings", fmt::format("{}: no piece template to spawn", which));
      else if (!object->GetComponent<Piece>())
        issues.Add("upgradeSettings", fmt::format("{}: its template \"{}\" has no Piece", which, object->Name()));
      if (const std::string& material = type->PieceMaterial(); !material.empty()) {
        if (!materialLibrary)
          issues.Add(
              "materialLibrary",
              fmt::format("{} names the material \"{}\", but there is no library to find it in", which, material));
        else if (!materialLibrary->Find(material))
          issues.Add("upgradeSettings",
                     fmt::format("{}: no material \"{}\" in \"{}\"", which, material, materialLibrary->Name()));
      }
      // A fresh store reads level 0, which the table's first row lifts to its own level.
      if (ore && !type->Upgrades().empty() && type->Upgrades().front().Level() > 0) owned = true;
    }
  };
  check("piecesUpgrades", upgradeSettings->PiecesUpgrades(), true);
  check("rarePieceUpgrades", upgradeSettings->RarePieceUpgrades(), false);
  if (!owned)
    issues.Add("upgradeSettings",
               fmt::format("no ore type of \"{}\" is owned from the start, so nothing would ever spawn: the first "
                           "row of one of its piecesUpgrades must be at a level above 0",
                           upgradeSettings->Name()));
}

// Walks the template tree of every ore type used by the scene's controllers and collects all
// problems before throwing, so one run shows the whole list. It returns normally when nothing was
// found.
void PiecesController::CheckTemplates(platform::Engine& engine, std::string_view sceneFile) {
  std::vector<std::string> lines;
  const auto problem = [&](const platform::SceneObject& object, std::string_view message) {
    lines.push_back(fmt::format("{}: object {}: Piece: {}", sceneFile, PathOf(object), message));
  };
  // What a template's place in a tree makes of it; a template met again elsewhere must agree.
  struct Share {
    // The first place where a template was met; later places are compared with this one.
    const Piece* piece;
    float share;
    float parentShare;
    std::string where;
  };
  std::vector<Share> shares;
  // Templates already reported for differing shares, so that each gets one such message however
  // many places disagree.
  std::vector<const Piece*> reported;
  // The pieces from the top down to the current one. A child already on it would make the walk
  // recurse forever, so it is passed over.
  std::vector<const Piece*> path;

  const std::function<void(const Piece&, const Piece&, float, float)> walk = [&](const Piece& top, const Piece& piece,
                                                                                 float total, float parentShare) {
    path.push_back(&piece);
    // The part of the whole ball this piece stands for: 4 smallest pieces out of a ball of 8 give
    // 0.5. If the same template also sat in a ball of 16 it would give 0.25 there and be reported,
    // since a template can store only one health multiplier.
    const float share = static_cast<float>(piece.GetLastPiecesAmount()) / total;
    const std::string where = fmt::format("the tree of {}", PathOf(top.Object()));
    bool known = false;
    for (const Share& s : shares) {
      if (s.piece != &piece) continue;
      known = true;
      // The tolerance absorbs float rounding. The parent's share is compared only for breakable
      // pieces; a smallest piece may hang under parents of different sizes as long as its own
      // share agrees.
      const bool differs =
          std::abs(s.share - share) > 1e-6f || (piece.IsBreakable() && std::abs(s.parentShare - parentShare) > 1e-6f);
      if (differs && std::ranges::find(reported, &piece) == reported.end()) {
        reported.push_back(&piece);
        problem(piece.Object(),
                fmt::format("this template stands for different shares of the ball's value in {}{}: give "
                            "each place a template of its own",
                            s.where, s.where == where ? " (at two places)" : " and " + where));
      }
      break;
    }
    if (!known) shares.push_back({&piece, share, parentShare, where});
    const float area = BoundsArea(piece);
    const auto& fragments = piece.BreakPieces();
    for (std::size_t i = 0; i < fragments.size(); ++i) {
      const Piece* child = fragments[i].Get();
      if (!child || std::ranges::find(path, child) != path.end()) continue;  // refused when read
      // A fragment listed twice (two equal halves) is one fragment to check.
      if (std::any_of(fragments.begin(), fragments.begin() + static_cast<std::ptrdiff_t>(i),
                      [&](const auto& earlier) { return earlier.Get() == child; }))
        continue;
      if (!IsTemplate(child->Object()))
        problem(piece.Object(), fmt::format("its fragment {} is not a template (#Name)", PathOf(child->Object())));
      // A child without a shape gives -1 and so cannot exceed its parent; a parent without one is
      // ruled out by the area >= 0 test. The factor 1.0001 lets equal sizes pass despite rounding.
      const float childArea = BoundsArea(*child);
      if (area >= 0 && childArea > area * 1.0001f)
        problem(child->Object(), fmt::format("a fragment of {} is larger than it (bounds area {} against {})",
                                             PathOf(piece.Object()), childArea, area));
      // The total stays that of the top piece at every depth, so shares are fractions of the whole
      // ball and not of the direct parent.
      walk(top, *child, total, share);
    }
    // Must match the push at the start, or siblings visited later would be taken for their own
    // ancestors.
    path.pop_back();
  };

  // Kept across all controllers and both lists, so a shared top template is walked once and does
  // not repeat its messages.
  std::vector<const Piece*> walked;
  std::vector<PiecesController*> controllers;
  for (std::size_t i = 0; i < engine.GetScene().RootCount(); ++i)
    engine.GetScene().Root(i).GetComponentsInChildren(controllers);
  for (const PiecesController* controller : controllers) {
    const Settings::UI::Tabs::UpgradeSettings* settings = controller->upgradeSettings;
    if (!settings) continue;
    for (const auto* items : {&settings->PiecesUpgrades(), &settings->RarePieceUpgrades()})
      for (const auto& item : *items) {
        const auto* type = dynamic_cast<const PieceListItem*>(item.get());
        const Piece* top = type ? TemplatePiece(*type) : nullptr;
        if (!top) continue;
        if (!IsTemplate(top->Object())) {
          problem(top->Object(),
                  fmt::format("the ore type \"{}\" spawns it, but it is not a template (#Name)", type->Name()));
          continue;
        }
        if (std::ranges::find(walked, top) != walked.end()) continue;  // one template for several types
        walked.push_back(top);
        walk(*top, *top, static_cast<float>(top->GetLastPiecesAmount()), 1);
      }
  }
  if (!lines.empty()) throw platform::DataError(std::move(lines));
}

// ---- Creation and lifecycle -------------------------------------------------------------------

void PiecesController::Awake() {
  const std::string stored = GetEngine().Store().GetString(RareOreReleasedKey, "false");
  // The release is stored as "True" while the default is "false", so the comparison must not
  // depend on case.
  rareOreReleased = EqualsIgnoringCase(stored, "true");
  // Counted from this Awake: as long as no release has been stored, the wait begins anew each time
  // the controller wakes.
  releaseOreAt = GetEngine().Time().Time() + WaitTime;
  // Both multipliers divide the spawn interval, so their neutral value is 1 and not 0.
  bonusBallSpawnSpeedMultiplier = 1;
  ballSpawnSpeedMultiplier = 1;

  // Room for a busy screen, so steady play never grows the lists.
  currentActivePieces.reserve(512);
  currentActivePiecesUnderPressure.reserve(128);
  strikeSnapshot.reserve(128);
  if (upgradeSettings) {
    for (const auto& item : upgradeSettings->RarePieceUpgrades())
      if (auto* rare = dynamic_cast<RarePieceListItem*>(item.get())) rareOrder.push_back(rare);
    activePieceTypes.reserve(upgradeSettings->PiecesUpgrades().size());
  }
  // Has to come before any spawn, because CreatePiece copies the health multiplier and parent from
  // the template.
  PrepareTemplates();
  ApplyGravity();
}

// Writes onto the templates themselves how much of the ball each piece is worth. BreakPiece later
// uses these multipliers to turn a piece's cost and health into those of the ball and back.
void PiecesController::PrepareTemplates() {
  if (!upgradeSettings) return;
  std::vector<Piece*> below;
  const auto prepare = [&below](const Settings::UI::Tabs::UpgradeSettings::ItemList& items) {
    for (const auto& item : items) {
      const auto* type = dynamic_cast<const PieceListItem*>(item.get());
      Piece* top = type ? TemplatePiece(*type) : nullptr;
      if (!top) continue;
      top->SetHealthMultiplier(1);
      top->SetParent(nullptr);
      // With a top piece of 8 smallest pieces the share is 0.125, so a half counting 4 gets 0.5
      // and a smallest piece counting 1 gets 0.125. The top itself keeps 1.
      const float share = 1.0f / static_cast<float>(top->GetLastPiecesAmount());
      below.clear();
      top->GetChildren(below);
      for (Piece* piece : below) piece->SetHealthMultiplier(share * static_cast<float>(piece->GetLastPiecesAmount()));
    }
  };
  prepare(upgradeSettings->PiecesUpgrades());
  prepare(upgradeSettings->RarePieceUpgrades());
}

void PiecesController::PrewarmPool() {
  if (!upgradeSettings) return;
  // One copy of every piece of every ore type waits from the start, so an ore type's first
  // ball in play, the rare ones above all, creates nothing; the pool grows from there.
  std::vector<Piece*> below;
  const auto prewarm = [&below](const Settings::UI::Tabs::UpgradeSettings::ItemList& items) {
    for (const auto& item : items) {
      const auto* type = dynamic_cast<const PieceListItem*>(item.get());
      Piece* top = type ? TemplatePiece(*type) : nullptr;
      if (!top) continue;
      below.clear();
      top->GetChildren(below);
      Utilities::ObjectPool::Prewarm(top, 1);
      for (Piece* piece : below) Utilities::ObjectPool::Prewarm(piece, 1);
    }
  };
  prewarm(upgradeSettings->PiecesUpgrades());
  prewarm(upgradeSettings->RarePieceUpgrades());
}

void PiecesController::ApplyGravity() {
  if (!upgradeSettings) return;
  // The upgrade holds gravity as a downward strength, so it is negated: 9.81 becomes a y of -9.81.
  // Without settings the world's gravity is left as it is.
  const float gravity = upgradeSettings->GetCurrentUpgrade(UpgradeType::Gravity).Value();
  platform::PhysicsWorld::Of(GetEngine()).SetGravity({0, -gravity, 0});
}

// Before Start has run this only subscribes; spawning then waits until the pool is warmed. The
// IsRunning test keeps a second routine from doubling the spawn rate.
void PiecesController::OnEnable() {
  SubscribeSources();
  // Disabling stops the spawn routine; a controller switched on again spawns again.
  if (started && !spawnRoutine.IsRunning()) spawnRoutine = StartCoroutine(SpawnRoutine());
}

void PiecesController::Start() {
  started = true;
  PrewarmPool();
  if (!spawnRoutine.IsRunning()) spawnRoutine = StartCoroutine(SpawnRoutine());
}

void PiecesController::OnDisable() { UnsubscribeSources(); }

void PiecesController::SubscribeSources() {
  // The callbacks hold a handle instead of this and look it up on each call, so an event arriving
  // after the controller is gone does nothing.
  const platform::Handle<PiecesController> self(this);
  if (upgradeSettings) {
    // The event is remembered so that UnsubscribeSources hands the token back to the very event
    // that issued it.
    gravityEvent = &upgradeSettings->GetUpgradeListItem(UpgradeType::Gravity).LevelIncreased();
    gravityToken = gravityEvent->Subscribe([self] {
      if (PiecesController* c = self.Get()) c->ApplyGravity();
    });
    for (const auto& item : upgradeSettings->PiecesUpgrades())
      oreTypeTokens.emplace_back(item.get(), item->LevelIncreased().Subscribe([self] {
        if (PiecesController* c = self.Get()) c->ComputeActivePieceTypes();
      }));
  }
  if (Press::PressManager* press = pressManager.Get())
    pressToken = press->PressCrush.Subscribe([self](float force) {
      if (PiecesController* c = self.Get()) c->OnPressCrush(force);
    });
  boosters.Start(TypeName, boostersSettings, [self](BoosterType type, float multiplier, float time, bool isEnabled) {
    if (PiecesController* c = self.Get()) c->OnChangeBoosterTypeMutiplier(type, multiplier, time, isEnabled);
  });
  bonuses.Start(TypeName, bonusView.Get(), [self](const IBonus& bonus, bool isEnabled) {
    if (PiecesController* c = self.Get()) c->OnBonusStateChange(bonus, isEnabled);
  });
}

// Undoes SubscribeSources step by step. Tokens and the event pointer are cleared, so enabling
// again starts from an empty state and callbacks do not pile up.
void PiecesController::UnsubscribeSources() {
  if (gravityEvent) gravityEvent->Unsubscribe(gravityToken);
  gravityEvent = nullptr;
  for (auto& [item, token] : oreTypeTokens) item->LevelIncreased().Unsubscribe(token);
  oreTypeTokens.clear();
  if (Press::PressManager* press = pressManager.Get()) press->PressCrush.Unsubscribe(pressToken);
  pressToken = {};
  boosters.Stop();
  bonuses.Stop();
}

// ---- Boosters and bonuses -----------------------------------------------------------------------

void PiecesController::OnChangeBoosterTypeMutiplier(BoosterType boosterType, float multiplier, float /*time*/,
                                                    bool isEnabled) {
  switch (boosterType) {
    // Income has no effect on spawning, so this booster is accepted and ignored. It needs its own
    // case, or it would reach the throw below, which is meant for values outside the enum.
    case BoosterType::MultiplierIncome:
      return;
    case BoosterType::GameSpeed:
      ballSpawnSpeedMultiplier = isEnabled ? multiplier : 1;
      return;
  }
  throw std::out_of_range(fmt::format("boosterType: not a BoosterType ({})", static_cast<int>(boosterType)));
}

// Only the speed bonus matters here. Its factor is kept apart from the booster's, so either can
// end without disturbing the other.
void PiecesController::OnBonusStateChange(const IBonus& bonus, bool isEnabled) {
  if (bonus.GetBonusType() != BonusType::SpeedBoost) return;
  bonusBallSpawnSpeedMultiplier = isEnabled ? bonus.GetSpawnAmountMultiplier() : 1;
}

// ---- Ore types in play ----------------------------------------------------------------------------

void PiecesController::ComputeActivePieceTypes() {
  // The old types are switched off first; those still in the window are switched on again below,
  // and the ones that left it stay off.
  for (PieceListItem* type : activePieceTypes) type->SetActiveInGame(false);
  activePieceTypes.clear();
  if (upgradeSettings) {
    const auto& items = upgradeSettings->PiecesUpgrades();
    const auto window = static_cast<std::size_t>(pieceSettings ? std::max(pieceSettings->MaxPieceTypesSpawn(), 1) : 1);
    // The highest bought types, highest first.
    std::size_t lowest = items.size();
    // Runs from the end of the list, passing over types not yet bought. With levels 3, 2, 1, 0 and
    // a window of 2 it skips index 3, takes 2 and 1, and leaves lowest at 1, so index 0 is then
    // set to its maximum level.
    for (std::size_t i = items.size(); i-- > 0 && activePieceTypes.size() < window;) {
      auto* type = dynamic_cast<PieceListItem*>(items[i].get());
      if (!type || type->CurrentLevelUpgrade().Level() <= 0) continue;
      activePieceTypes.push_back(type);
      lowest = i;
    }
    for (PieceListItem* type : activePieceTypes) type->SetActiveInGame(true);
    // A type that dropped out of the spawning window counts as fully upgraded.
    if (!activePieceTypes.empty())
      for (std::size_t i = 0; i < lowest; ++i) items[i]->SetMaxLevel();
  }
  // The cursor is built anew because the list it runs over was just refilled; this also restarts
  // the rotation. Listeners are told last, when flags, levels and cursor already agree.
  ienumActivePieceTypes = TypeCursor(activePieceTypes);
  ActivePieceTypesChange.Raise(activePieceTypes);
}

// Fragments count as well as whole balls, since BreakPiece passes the type ID on. Rare pieces are
// left out even if their ID is the same.
int PiecesController::CountPieces(int typeID) const {
  int count = 0;
  for (const auto& handle : currentActivePieces)
    if (const Piece* piece = handle.Get(); piece && piece->TypeID() == typeID && !piece->IsRare()) ++count;
  return count;
}

// ---- Spawning ---------------------------------------------------------------------------------------

platform::Routine PiecesController::SpawnRoutine() {
  // Looked up at each start of the routine, so re-enabling picks up the current funnel. Without a
  // funnel both points use a constant false and never count as occupied.
  const FunnelController* funnel = funnelController.Get();
  ballSpawnPositions[0] = {leftSpawnPosition, funnel ? funnel->IsLeftTouching() : Utilities::Reference<bool>(false)};
  ballSpawnPositions[1] = {rightSpawnPosition, funnel ? funnel->IsRightTouching() : Utilities::Reference<bool>(false)};
  // Fills the rotation before the first turn; afterwards the ore types' level events keep it up to
  // date.
  ComputeActivePieceTypes();
  const platform::Until resumed{[this] { return !isSuspended; }};
  for (;;) {
    if (!IsActiveAndEnabled()) co_return;
    if (isSuspended) co_await resumed;
    // A skipped spawn still uses up its turn of the rotation.
    const bool hasType = Utilities::AlphaAnimation::IEnumeratorUtils::MoveNextCycled(ienumActivePieceTypes);
    // The point is drawn even when no type is ready. If the drawn point is occupied the other one
    // is not tried; this turn simply spawns nothing and waits the normal interval.
    const SpawnPoint& point = ballSpawnPositions[static_cast<std::size_t>(GetEngine().Rng().Range(0, 2))];
    if (hasType && !point.occupied.Value()) SpawnBall(point);

    float interval = 0;
    if (upgradeSettings) interval = upgradeSettings->GetCurrentUpgrade(UpgradeType::PieceSpawnInterval).Value();
    // The two speed-ups multiply: an interval of 2 seconds with a booster of 2 and a bonus of 4
    // becomes 0.25 seconds. All three values are read every turn, so a change takes effect from
    // the next wait.
    co_await platform::Seconds{interval / ballSpawnSpeedMultiplier / bonusBallSpawnSpeedMultiplier};
  }
}

// Call only after the cursor has moved to a type, as its current entry is dereferenced. That type
// is a proposal: SetPieceType may return a rare ball in its place.
void PiecesController::SpawnBall(const SpawnPoint& point) {
  Piece* ball = SetPieceType(*ienumActivePieceTypes.Current());
  if (!ball) return;
  ++PlayCounters::Of(GetEngine()).piecesSpawned;
  // Continuous detection keeps a fast ball from passing through thin colliders between two physics
  // steps. Only whole balls ask for it here, not fragments.
  if (platform::PhysicsBody* body = ball->Body()) body->SetCollisionDetection(platform::CollisionDetection::Continuous);
  if (const platform::SceneObject* at = point.position.Get()) ball->SetPosition(at->GetTransform().Position());
  platform::Random& random = GetEngine().Rng();
  // All three turns are drawn so the random sequence stays as designed, but the world is flat:
  // a tilt about x or y would only squash the ore's picture.
  random.Range(0.0f, 90.0f);
  random.Range(0.0f, 90.0f);
  const float z = random.Range(0.0f, 90.0f);
  ball->SetRotation(ball->Rotation() * platform::AboutZ(z * std::numbers::pi_v<float> / 180));
}

// Once the wait is over the answer stays true until SetPieceType has released a rare ball, so a
// turn that could not release one leaves the claim open for the next.
bool PiecesController::ShouldReleaseOre() {
  if (!shouldReleaseOre && !rareOreReleased && GetEngine().Time().Time() >= releaseOreAt) shouldReleaseOre = true;
  return shouldReleaseOre;
}

// Chooses between a rare ball and the ordinary one, then gives the copy its cost and health. The
// rare types are sorted again on every call because upgrades can change their chances; the list is
// nearly sorted already, so this costs little.
Piece* PiecesController::SetPieceType(PieceListItem& pieceType) {
  // Highest chance first; a stable insertion keeps the settings order among equal chances.
  for (std::size_t i = 1; i < rareOrder.size(); ++i)
    for (std::size_t k = i;
         k > 0 && rareOrder[k - 1]->CurrentLevelUpgrade().Value() < rareOrder[k]->CurrentLevelUpgrade().Value(); --k)
      std::swap(rareOrder[k - 1], rareOrder[k]);

  const bool forced = ShouldReleaseOre();
  RarePieceListItem* rare = nullptr;
  for (RarePieceListItem* candidate : rareOrder) {
    // Each candidate gets a draw of its own, and the first success wins. Chances are percentages:
    // a value of 5 succeeds on draws below 0.05. A forced release takes the first entry, the one
    // with the highest chance, without drawing.
    if (forced || GetEngine().Rng().Value() < candidate->CurrentLevelUpgrade().Value() / 100) {
      rare = candidate;
      break;
    }
  }

  // A chosen rare type without a usable template falls through to the ordinary ball, and a pending
  // release stays pending.
  if (Piece* rareTemplate = rare ? TemplatePiece(*rare) : nullptr) {
    float highest = 0;
    // A rare ball's toughness follows the player's progress: if the best active type is worth 40
    // and the rare multiplier is 3, it starts with 120 health. Its cost comes from its own
    // settings.
    for (const PieceListItem* type : activePieceTypes) highest = std::max(highest, type->CurrentLevelUpgrade().Value());
    // Stored at the moment of release, so the guaranteed rare ball is not forced again in later
    // sessions.
    if (shouldReleaseOre) {
      GetEngine().Store().SetString(RareOreReleasedKey, "True");
      rareOreReleased = true;
      shouldReleaseOre = false;
    }
    Piece* piece =
        CreatePiece(*rareTemplate, MaterialOf(*rare, *rareTemplate), rare->TypeID(), rare->MoneyType(), true);
    if (!piece) return nullptr;
    piece->SetCost(rare->PieceCost());
    piece->SetHealth(highest * rare->PieceHealthMultiplier());
    piece->SetInitialHealth(piece->Health());
    return piece;
  }

  Piece* ballTemplate = TemplatePiece(pieceType);
  if (!ballTemplate) return nullptr;
  Piece* piece = CreatePiece(*ballTemplate, MaterialOf(pieceType, *ballTemplate), pieceType.TypeID(),
                             pieceType.MoneyType(), false);
  if (!piece) return nullptr;
  piece->SetCost(pieceType.CurrentLevelUpgrade().Value());
  // Records the full health the ball starts with; BreakPiece measures later damage against it, so
  // this must precede the first strike.
  piece->SetInitialHealth(piece->Health());
  return piece;
}

// An empty name, no library or an unknown name all lead to the template's own material, so a piece
// always gets one.
const platform::Material& PiecesController::MaterialOf(const PieceListItem& item, const Piece& pieceTemplate) const {
  // A copy made for one type may be handed out for another type of the same template, so even
  // the template's own look is set again.
  if (!item.PieceMaterial().empty() && materialLibrary)
    if (const platform::Material* material = materialLibrary->Find(item.PieceMaterial())) return *material;
  return pieceTemplate.GetMaterial();
}

// The single way a piece enters play, for balls and fragments alike. A pooled copy may come from
// another ore type, so type, rarity, multiplier, parent, material, velocity and money type are all
// set again. Position, cost and health are left to the caller.
Piece* PiecesController::CreatePiece(Piece& pieceTemplate, const platform::Material& material, int typeID,
                                     ::MoneyType moneyType, bool isRare) {
  // Balls and fragments are the steady stream of play: their copies grow in doubling steps.
  Piece* piece = Utilities::ObjectPool::PullOrCreate(&pieceTemplate, Utilities::ObjectPool::Growth::Doubling);
  if (!piece) return nullptr;
  // The money manager is hooked up first, before this controller adds its own handlers.
  if (MoneyManager* manager = moneyManager.Get()) manager->Subscribe(*piece);
  const platform::Handle<PiecesController> self(this);
  piece->CrossedPressureZone.Subscribe([self](Piece& p, bool entered) {
    if (PiecesController* c = self.Get()) c->OnCrossedPressureZone(p, entered);
  });
  // A smallest piece landing on the pile on the belt joins the belt's layer, so it rides on.
  piece->SmallestPieceTouchedConveyorPiece.Subscribe([belt = conveyor](Piece& p) {
    if (PieceBelt* c = belt.Get()) c->OnSmallestPieceTouchedConveyorPiece(&p);
  });
  piece->PieceDestroyed.Subscribe([self](Piece& p) {
    if (PiecesController* c = self.Get()) c->OnPieceDestroyed(p);
  });
  piece->SetRare(isRare);
  piece->SetTypeID(typeID);
  // Taken from the template, where PrepareTemplates stored it. The caller needs it in place before
  // it works out a fragment's cost.
  piece->SetHealthMultiplier(pieceTemplate.HealthMultiplier());
  piece->SetParent(pieceTemplate.Parent());
  piece->SetMaterial(material);
  // Stops any motion left from the copy's previous use, which would otherwise add to the forces
  // given at creation.
  if (platform::PhysicsBody* body = piece->Body()) body->SetVelocity({});
  piece->SetMoneyType(moneyType);
  // OnPieceDestroyed takes the entry out again, so the list holds the pieces in play.
  currentActivePieces.emplace_back(piece);
  return piece;
}

// ---- Pressure zone and strikes ------------------------------------------------------------------

void PiecesController::OnCrossedPressureZone(Piece& piece, bool entered) {
  if (entered) {
    piece.Object().SetTag(std::string(Piece::BallToCrushTag));
    // A second enter (two zone volumes) must not crush it twice per strike.
    if (!Contains(currentActivePiecesUnderPressure, piece)) currentActivePiecesUnderPressure.emplace_back(&piece);
  } else {
    // Leaving undoes both halves of entering, tag and list entry, so the next strike passes the
    // piece by.
    piece.Object().SetTag(std::string(Piece::UntaggedTag));
    SwapRemove(currentActivePiecesUnderPressure, piece);
  }
}

// Runs for each piece CreatePiece handed out, however it ends, and is what keeps both lists from
// holding retired pieces.
void PiecesController::OnPieceDestroyed(Piece& piece) {
  SwapRemove(currentActivePieces, piece);
  // Retired by someone else (a sale, a smelter) while in the zone: a later strike must not
  // break it into fresh value.
  SwapRemove(currentActivePiecesUnderPressure, piece);
}

void PiecesController::OnPressCrush(float force) {
  ++PlayCounters::Of(GetEngine()).strikes;
  // A strike that hits nothing has its own sound; otherwise a sound follows only for pieces that
  // break.
  if (currentActivePiecesUnderPressure.empty()) {
    PlaySound(Audio::SoundType::PressCrush);
    return;
  }
  // Crush removes entries from the live list, and SwapRemove reorders it, so looping over that
  // list could skip pieces. The copy also spares fragments made by this strike from being hit by
  // it. Its storage is kept between strikes.
  strikeSnapshot.assign(currentActivePiecesUnderPressure.begin(), currentActivePiecesUnderPressure.end());
  for (const auto& handle : strikeSnapshot) {
    Piece* piece = handle.Get();
    // An earlier piece of the same strike may have led to this one being retired or switched off,
    // so its state is checked just before the hit.
    if (piece && piece->IsActiveAndEnabled() && !piece->IsRetiring()) Crush(*piece, force);
  }
}

void PiecesController::PlaySound(Audio::SoundType type) {
  Audio::AudioSourceListener* source = Audio::SoundSettings::Source(type);
  if (!source) return;
  source->SetRandomPitch();
  source->PlayOneShot();
}

void PiecesController::Crush(Piece& piece, float force) {
  // Clamped so that the later comparison with exactly 0 works: 30 health against a force of 50
  // gives 0, not -20.
  piece.SetHealth(std::max(piece.Health() - force, 0.0f));
  // Fragments are made while the old piece is still in place, because they copy its position,
  // rotation, material and remaining health. It is pushed back only afterwards.
  const bool broke = BreakPiece(piece, piece);
  if (broke) PlaySound(Audio::SoundType::OreBreak);
  // A piece goes when it has left fragments or has no health left. With neither it stays in the
  // zone, weakened, for the next strike.
  if (broke || piece.Health() == 0) {
    // A rare smallest piece is paid at once, where it lies; others are worth only their fragments.
    const bool addMoney = piece.IsRare() && !piece.IsBreakable();
    // Taken out before Push, so the zone list no longer names the piece while it is being retired.
    SwapRemove(currentActivePiecesUnderPressure, piece);
    ++PlayCounters::Of(GetEngine()).piecesBroken;
    piece.Push(addMoney);
  }
}

// Searches the template tree below the struck piece. Crush passes the same piece twice, so the
// first level only visits its children. Where a child is due, a copy is made and that branch ends;
// otherwise the search goes deeper, so heavy damage can skip sizes. Returns whether anything was
// made.
bool PiecesController::BreakPiece(Piece& current, Piece& initial) {
  // Dividing by the multiplier recovers the health of the whole ball: a half that began with 50 at
  // a multiplier of 0.5 belongs to a ball of 100. The test therefore uses the same scale at every
  // depth.
  if (&current != &initial &&
      current.ShouldCreateBreakPart(initial.InitialHealth() / initial.HealthMultiplier(), initial.Health())) {
    Piece* fragment =
        CreatePiece(current, initial.GetMaterial(), initial.TypeID(), initial.GetMoneyType(), initial.IsRare());
    if (!fragment) return false;
    const platform::Vector3 at = initial.Position();
    fragment->SetPosition(at);
    fragment->SetRotation(initial.Rotation());
    fragment->Object().GetTransform().SetLocalScale(initial.Object().GetTransform().LocalScale());
    // Scales the cost up to the whole ball and down to this fragment: a half costing 50 at 0.5
    // stands for 100, so a quarter at 0.25 costs 25.
    fragment->SetCost(initial.Cost() / initial.HealthMultiplier() * current.HealthMultiplier());
    fragment->SetInitialHealth(fragment->Cost());
    // The fragment goes on with the health the broken piece had left, so damage carries over,
    // while its initial health is its own cost.
    fragment->SetHealth(initial.Health());
    platform::PhysicsBody* body = fragment->Body();
    if (fragment->IsBreakable()) {
      if (body) body->AddExplosionForce(ExplosionForce, at, ExplosionRadius);
    } else {
      fragment->Object().SetTag(std::string(Piece::SmallestPiecesTag));
      // A negative layer means there is none to assign, so the fragment keeps the one it has.
      if (const int layer = Piece::SmallestPiecesLayer(); layer >= 0) fragment->Object().SetLayer(layer);
      const Press::PressManager* press = pressManager.Get();
      const float pressX = press ? press->Object().GetTransform().Position().x : 0;
      // Pushes away from the press: with a force of (3, 2), a fragment to its right gets (3, 2)
      // and one to its left (-3, 2). One exactly in line goes left. Without a press, x = 0 is the
      // dividing line.
      const float side = at.x > pressX ? 1.0f : -1.0f;
      const platform::Vector2 push = pieceSettings ? pieceSettings->OnPieceCreateForce() : platform::Vector2{};
      if (body) body->AddForce({side * push.x, push.y, 0});
    }
    return true;
  }
  bool made = false;
  // The recursive call stands before || on purpose: the other way round, the first fragment made
  // would short-circuit the rest and its siblings would never appear. A template listed twice is
  // visited twice and gives two fragments.
  for (const auto& handle : current.BreakPieces())
    if (Piece* child = handle.Get()) made = BreakPiece(*child, initial) || made;
  return made;
}

}  // namespace Game::Pieces

/*
 * Runs a piece in play and answers questions about its templates. In play, OnEnable resets what an
 * earlier use may have changed and starts the height watch; collisions, trigger crossings and Push
 * then become events, until OnDisable drops the subscribers. On the template side, the fragment
 * lists form a tree that GetLastPiecesAmount and GetChildren walk by recursion, so it must hold no
 * cycle, which Validate reports. GetChildren also links parents, and ShouldCreateBreakPart needs
 * those links for its threshold.
 */
#include "pieces/Piece.h"

#include "pieces/PieceSettings.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/data/DataIssues.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"

#include <fmt/format.h>

#include <string>
#include <utility>

namespace Game::Pieces {
namespace {

// Gives -1 when no engine is current, so callers must test the number before using it as a layer.
int LayerOf(std::string_view name) {
  platform::Engine* engine = platform::Engine::Current();
  return engine ? platform::PhysicsWorld::Of(*engine).GetLayers().IndexOf(name) : -1;
}

// The object's names from its root down, for messages (while the data loads, a template cannot
// yet be told from a scene object).
std::string PathOf(const platform::SceneObject& object) {
  std::string path = object.Name();
  for (const platform::SceneObject* o = object.Parent(); o; o = o->Parent()) path = o->Name() + "/" + path;
  return path;
}

// The walk starts at the object itself, so an object counts as within itself.
bool IsWithin(const platform::SceneObject& object, const platform::SceneObject& ancestor) {
  for (const platform::SceneObject* o = &object; o; o = o->Parent())
    if (o == &ancestor) return true;
  return false;
}

// Whether `target` can be reached from `from` along fragment lists. `visited` keeps a cycle
// elsewhere in the data from trapping the walk.
bool Reaches(const Piece& from, const Piece& target, std::vector<const Piece*>& visited) {
  for (const auto& handle : from.BreakPieces()) {
    const Piece* child = handle.Get();
    if (!child) continue;
    if (child == &target) return true;
    bool seen = false;
    for (const Piece* v : visited) seen = seen || v == child;
    if (seen) continue;
    // Marked before descending: marked afterwards, a cycle that avoids the target would recurse
    // without end.
    visited.push_back(child);
    if (Reaches(*child, target, visited)) return true;
  }
  return false;
}

}  // namespace

// Any health set earlier is overwritten, so a caller that wants a health different from the cost
// must set it afterwards. The initial health is left as it was.
void Piece::SetCost(float value) {
  Costable::SetCost(value);
  health = value;
}

platform::Quaternion Piece::Rotation() const {
  if (platform::PhysicsBody* body = GetComponent<platform::PhysicsBody>()) return body->Rotation();
  return Object().GetTransform().Rotation();
}

void Piece::SetRotation(platform::Quaternion value) {
  if (platform::PhysicsBody* body = Body())
    body->SetRotation(value);
  else
    Object().GetTransform().SetRotation(value);
}

// Looks the mesh up again when the cached one is gone; a piece without a mesh repeats the search
// on each call. PieceCollider works the same way.
platform::MeshRenderer* Piece::PieceMeshRenderer() const {
  if (platform::MeshRenderer* cached = meshRenderer.Get()) return cached;
  meshRenderer = GetComponent<platform::MeshRenderer>();
  return meshRenderer.Get();
}

const platform::Material& Piece::GetMaterial() const {
  // Static, so the reference returned for a piece without a mesh stays valid after the call.
  static const platform::Material plain;
  const platform::MeshRenderer* mesh = PieceMeshRenderer();
  return mesh ? mesh->GetMaterial() : plain;
}

void Piece::SetMaterial(const platform::Material& value) {
  if (platform::MeshRenderer* mesh = PieceMeshRenderer()) mesh->SetMaterial(value);
}

platform::Collider* Piece::PieceCollider() {
  if (platform::Collider* cached = pieceCollider.Get()) return cached;
  pieceCollider = GetComponent<platform::Collider>();
  return pieceCollider.Get();
}

int Piece::DefaultPiecesLayer() { return LayerOf(DefaultPiecesLayerName); }
int Piece::SmallestPiecesLayer() { return LayerOf(SmallestPiecesLayerName); }
int Piece::PiecesOnConveyorLayer() { return LayerOf(PiecesOnConveyorLayerName); }

bool Piece::ShouldCreateBreakPart(float cost, float health) const {
  if (&Object().GetScene() != &GetEngine().Templates()) return false;
  // With the ball's health gone, all smallest pieces are made at once.
  if (health <= 0) return !IsBreakable();
  // The limit is the parent's share of the ball's value times the threshold. With cost 100, share
  // 0.5 and threshold 0.8 it is 40: health 39 makes the fragment, 40 does not. A template with no
  // parent linked counts with share 1, and without settings the limit is 0, which health above 0
  // never falls below.
  const float parentShare = parent.Get() ? parent->HealthMultiplier() : 1;
  const float threshold = pieceSettings ? pieceSettings->PieceBreakThreshold() : 0;
  return health < parentShare * cost * threshold && IsBreakable();
}

// Counts list entries, not distinct templates: a ball listing one smallest piece and one fragment
// that breaks into three gives 1 + 3 = 4, and a template listed twice counts twice.
int Piece::GetLastPiecesAmount() const {
  if (!IsBreakable()) return 1;
  int count = 0;
  for (const auto& handle : breakPieces) {
    const Piece* child = handle.Get();
    if (!child) continue;
    count += child->IsBreakable() ? child->GetLastPiecesAmount() : 1;
  }
  return count;
}

// Direct fragments are appended first, then each one's own subtree: a ball listing A and B, where
// A lists C, yields A, B, C. The list is not cleared beforehand, and a template shared by several
// parents keeps the last one linked.
void Piece::GetChildren(std::vector<Piece*>& list) {
  if (IsBreakable())
    for (const auto& handle : breakPieces)
      if (Piece* child = handle.Get()) list.push_back(child);
  for (const auto& handle : breakPieces) {
    Piece* child = handle.Get();
    if (!child) continue;
    child->parent = this;
    child->GetChildren(list);
  }
}

void Piece::Push(bool addMoney) {
  // A piece retires once: a second push would report its end twice.
  if (IsRetiring()) return;
  Costable::Push(addMoney);
  // Subscribers hear of the end before the holder does. Both must be told before OnDisable runs,
  // since it clears them.
  PieceDestroyed.Raise(*this);
  // The holder is cleared before it is called, so during the call the piece already has none.
  if (PieceHolder* h = std::exchange(holder, nullptr)) h->OnHeldPieceRetired(*this);
}

void Piece::SetScreenLayer(const std::string& sortingLayer, bool insideMask) {
  platform::MeshRenderer* mesh = PieceMeshRenderer();
  if (!mesh || (mesh->SortingLayer() == sortingLayer && mesh->VisibleInsideMask() == insideMask)) return;
  // Only the first change records the template's look. Going from "A" to "B" to "C" still
  // remembers "A"; without the flag the second change would record "B".
  if (!templateScreenLayerKnown) {
    templateScreenLayer = mesh->SortingLayer();
    templateInsideMask = mesh->VisibleInsideMask();
    templateScreenLayerKnown = true;
  }
  mesh->SetSortingLayer(sortingLayer);
  mesh->SetVisibleInsideMask(insideMask);
}

void Piece::OnEnable() {
  Costable::OnEnable();
  // The flag is already set here, so restoring does not overwrite the remembered look.
  if (templateScreenLayerKnown) SetScreenLayer(templateScreenLayer, templateInsideMask);
  Object().SetTag(std::string(UntaggedTag));
  // When the layer has no number the object keeps the one it has.
  if (const int layer = DefaultPiecesLayer(); layer >= 0) Object().SetLayer(layer);
  // A piece carried through the tubes has its collider off; it is back on in play.
  if (platform::Collider* collider = PieceCollider()) collider->SetEnabled(true);
  if (platform::Collider* collider = PieceCollider(); collider && pieceSettings)
    collider->SetMaterial(IsBreakable() ? pieceSettings->DefaultPieceMaterial()
                                        : pieceSettings->SmallestPieceMaterial());
  // A piece taken from the pool may still carry the speed of its last use.
  if (platform::PhysicsBody* body = Body()) body->SetVelocity({});
  StartCoroutine(WatchHeight());
}

// Listeners must subscribe again each time the piece returns to play. The holder is dropped here
// without being told; only Push tells it.
void Piece::OnDisable() {
  Costable::OnDisable();
  holder = nullptr;
  CrossedPressureZone.Clear();
  SmallestPieceTouchedConveyorPiece.Clear();
  PieceDestroyed.Clear();
}

platform::Routine Piece::WatchHeight() {
  // A piece that fell out of the world is retired unpaid.
  for (;;) {
    // A piece at exactly -30 stays. The check comes once a second, so a falling piece may be well
    // below the limit when it is retired.
    if (Position().y < LowestHeight) {
      Push(false);
      co_return;
    }
    co_await platform::Seconds{1};
  }
}

void Piece::OnCollisionEnter(const platform::Collision& collision) {
  // Spawned balls fall with continuous detection so they cannot tunnel into the funnel; once
  // they touch something the cheaper discrete detection does.
  if (platform::PhysicsBody* body = Body();
      body && body->GetCollisionDetection() == platform::CollisionDetection::Continuous)
    body->SetCollisionDetection(platform::CollisionDetection::Discrete);
  const int smallest = SmallestPiecesLayer();
  const int onConveyor = PiecesOnConveyorLayer();
  // Raised by the smallest piece only, not by the conveyor piece it hits. Unnamed layers are -1
  // and are ruled out before comparing.
  if (smallest >= 0 && Object().Layer() == smallest && onConveyor >= 0 && collision.OtherObject().Layer() == onConveyor)
    SmallestPieceTouchedConveyorPiece.Raise(*this);
}

void Piece::OnTriggerEnter(platform::Collider& other) {
  // One event reports both directions: true here on entering, false from OnTriggerExit on leaving.
  if (other.Object().CompareTag(PressureZoneTag)) CrossedPressureZone.Raise(*this, true);
}

void Piece::OnTriggerExit(platform::Collider& other) {
  if (other.Object().CompareTag(PressureZoneTag)) CrossedPressureZone.Raise(*this, false);
}

void Piece::Validate(platform::DataIssues& issues) const {
  if (!isBreakable && !breakPieces.empty())
    issues.Add("breakPieces", "this piece does not break (isBreakable is false) yet lists fragments");
  for (std::size_t i = 0; i < breakPieces.size(); ++i) {
    // Issues name the entry by its index, so the third fragment is "breakPieces/2". An entry gets
    // at most one issue, since each finding skips the later tests.
    const std::string at = fmt::format("breakPieces/{}", i);
    const Piece* child = breakPieces[i].Get();
    if (!child) {
      issues.Add(at, "a fragment must name a piece template");
      continue;
    }
    // Tested before IsWithin, which would also match the piece itself and give the less fitting
    // message.
    if (child == this) {
      issues.Add(at, "a piece cannot break into itself");
      continue;
    }
    if (IsWithin(child->Object(), Object())) {
      issues.Add(at, fmt::format("\"{}\" is part of this piece: a fragment must be a template of its own, since "
                                 "copying the piece would copy it along",
                                 PathOf(child->Object())));
      continue;
    }
    // Any cycle is seen here by its last member to be read, when every other member's list is.
    std::vector<const Piece*> visited;
    // Each entry starts with an empty visited list; with a shared one, a second entry leading back
    // through templates already walked would go unreported.
    if (Reaches(*child, *this, visited))
      issues.Add(at, fmt::format("\"{}\" leads back to this piece: a template cannot lie below itself",
                                 PathOf(child->Object())));
  }
}

}  // namespace Game::Pieces

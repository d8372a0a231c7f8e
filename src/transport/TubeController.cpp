/*
 * Decides which pieces go into the tubes and when the line stands still. A collider entering the
 * trigger reaches OnEnterTrigger, which before the unlock only lists the piece and afterwards
 * passes it through Enter to the entrance node; OnUnlocked makes the switch and works off the
 * list. The nodes then move pieces on by themselves, and a BufferStateChange from a last node
 * makes OnBufferStateChange look at the nodes again and suspend or resume the machines gathered in
 * Start. Awake has to run before OnEnable, because isEnabled decides which events are subscribed.
 */
#include "transport/TubeController.h"

#include "core/PlayCounters.h"
#include "pieces/Piece.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/data/DataIssues.h"
#include "platform/physics/Collider.h"
#include "progression/UpgradeSettings.h"
#include "progression/UpgradeTypeListItem.h"

#include <algorithm>
#include <utility>

namespace Game::Tube {

namespace {
using Game::Pieces::Piece;
using UI::ListItems::UpgradeType;

// Room for every piece that can lie in the entrance trigger at once before the unlock.
constexpr std::size_t ReservedTriggerPieces = 32;

// Depth-first search for a way back to a node already on the current path.
bool LeadsBack(const TubeNode* node, std::vector<const TubeNode*>& path, std::vector<const TubeNode*>& done) {
  // A finished node is known to lead to no cycle. If A leads to B and C and both lead to D, D is
  // finished by way of B, so meeting it again through C is not taken for a loop.
  if (std::find(done.begin(), done.end(), node) != done.end()) return false;
  if (std::find(path.begin(), path.end(), node) != path.end()) return true;
  path.push_back(node);
  for (const platform::Handle<TubeNode>& next : node->NextNodes())
    if (const TubeNode* n = next.Get(); n && LeadsBack(n, path, done)) return true;
  // Off the path but marked done: only nodes between the start and the current one may count as a
  // way back.
  path.pop_back();
  done.push_back(node);
  return false;
}

// Gathers pausable components depth first. An inactive object cuts off its whole subtree, and
// disabled components are left out.
void CollectSuspendables(const platform::SceneObject& object, std::vector<platform::Component*>& out) {
  if (!object.ActiveInHierarchy()) return;
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    platform::Component& c = object.ComponentAt(i);
    if (c.IsActiveAndEnabled() && dynamic_cast<Game::ISuspendable*>(&c)) out.push_back(&c);
  }
  for (std::size_t i = 0; i < object.ChildCount(); ++i) CollectSuspendables(object.Child(i), out);
}
}  // namespace

void TubeController::Validate(platform::DataIssues& issues) const {
  // Shared by the searches from all nodes, so no node is expanded twice. A search that finds
  // nothing leaves path empty again; one that finds a cycle leaves its nodes there, so the loop
  // has to stop at the first hit.
  std::vector<const TubeNode*> path, done;
  for (const platform::Handle<TubeNode>& handle : allNodes) {
    const TubeNode* node = handle.Get();
    if (!node) continue;
    if (LeadsBack(node, path, done)) {
      issues.Add("allNodes", "the tube graph has a cycle through \"" + node->Object().Name() + "\"");
      break;
    }
  }
  if (const TubeNode* entrance = tubeEnter.Get();
      entrance && std::none_of(allNodes.begin(), allNodes.end(),
                               [&](const platform::Handle<TubeNode>& h) { return h.Get() == entrance; }))
    issues.Add("tubeEnter", "the entrance must be one of allNodes");
}

void TubeController::SetNodes(std::vector<TubeNode*> nodes, TubeNode* entrance) {
  allNodes.clear();
  for (TubeNode* node : nodes) allNodes.emplace_back(node);
  tubeEnter = entrance;
}

// ---- Lifecycle

void TubeController::Awake() {
  piecesInTrigger.reserve(ReservedTriggerPieces);
  // A saved unlock takes pieces from the first frame on.
  isEnabled = upgradeSettings && upgradeSettings->GetCurrentUpgrade(UpgradeType::SmeltersUnlock).Level() > 0;
  if (!upgradeSettings)
    platform::Log::Error("TubeController on \"{}\": no upgrade settings; the tubes stay closed", Object().Name());
}

void TubeController::OnEnable() {
  if (Game::CollisionEvent* trigger = enterTubeTrigger.Get()) {
    enterToken = trigger->TriggerEnter.Subscribe([this](platform::Collider& c) { OnEnterTrigger(c); });
    // Leaving matters only while pieces are being listed, so an open entrance does not listen for
    // it.
    if (!isEnabled) exitToken = trigger->TriggerExit.Subscribe([this](platform::Collider& c) { OnLeaveTrigger(c); });
  }
  if (!isEnabled && upgradeSettings) {
    unlockEvent = &upgradeSettings->GetUpgradeListItem(UpgradeType::SmeltersUnlock).LevelIncreased();
    unlockToken = unlockEvent->Subscribe([this] { OnUnlocked(); });
  }
  // Only a last node can report a full buffer, so the others need no subscription.
  for (const platform::Handle<TubeNode>& handle : allNodes)
    if (TubeNode* node = handle.Get(); node && node->IsLast())
      nodeTokens.push_back({handle, node->BufferStateChange.Subscribe([this] { OnBufferStateChange(); })});
}

void TubeController::OnDisable() { Unsubscribe(); }

void TubeController::Unsubscribe() {
  if (Game::CollisionEvent* trigger = enterTubeTrigger.Get()) {
    trigger->TriggerEnter.Unsubscribe(enterToken);
    trigger->TriggerExit.Unsubscribe(exitToken);
  }
  if (unlockEvent) unlockEvent->Unsubscribe(unlockToken);
  unlockEvent = nullptr;
  // A node destroyed in the meantime gives null here and is skipped.
  for (NodeSubscription& s : nodeTokens)
    if (TubeNode* node = s.node.Get()) node->BufferStateChange.Unsubscribe(s.token);
  nodeTokens.clear();
}

void TubeController::Start() {
  // A second Start must not list the same components again, or each would be told twice.
  if (!started) {
    started = true;
    std::vector<platform::Component*> found;
    const platform::Scene& scene = GetEngine().GetScene();
    for (std::size_t i = 0; i < scene.RootCount(); ++i) CollectSuspendables(scene.Root(i), found);
    allSuspendableObjects.reserve(found.size());
    // The interface pointer is kept beside the handle to save a cast at every change. It may be
    // used only while the handle is still alive.
    for (platform::Component* c : found) allSuspendableObjects.push_back({c, dynamic_cast<Game::ISuspendable*>(c)});
  }
  for (const platform::Handle<TubeNode>& handle : allNodes)
    if (TubeNode* node = handle.Get()) {
      platform::Transform& t = node->Object().GetTransform();
      platform::Vector3 p = t.Position();
      p.z = NodeDepth;
      t.SetPosition(p);
    }
}

void TubeController::Update() {
  if (isSuspended) Game::PlayCounters::Of(GetEngine()).lineSuspendedSeconds += GetEngine().Time().DeltaTime();
}

// ---- Entrance

void TubeController::OnEnterTrigger(platform::Collider& other) {
  Piece* piece = other.Object().GetComponent<Piece>();
  // A piece already retiring was sold or swallowed: it belongs to no one any more.
  if (!piece || piece->IsRetiring()) return;
  if (isEnabled) {
    Enter(*piece);
    return;
  }
  // Handles rather than pointers, since a piece may be destroyed while it waits for the unlock.
  const platform::Handle<Piece> handle(piece);
  if (std::find(piecesInTrigger.begin(), piecesInTrigger.end(), handle) == piecesInTrigger.end())
    piecesInTrigger.push_back(handle);
}

void TubeController::OnLeaveTrigger(platform::Collider& other) {
  if (isEnabled) return;
  Piece* piece = other.Object().GetComponent<Piece>();
  if (!piece) return;
  std::erase(piecesInTrigger, platform::Handle<Piece>(piece));
}

void TubeController::Enter(Piece& piece) {
  TubeNode* entrance = tubeEnter.Get();
  // A piece of several colliders enters once per collider; it is counted once.
  if (!entrance || entrance->Holds(piece)) return;
  // No smelter ever melts a rare ore: taken in, it would wait in the tubes for good, unsold.
  // It rides on along the hall's belt and is sold there.
  if (piece.IsRare()) return;
  entrance->AddPiece(piece);
  ++Game::PlayCounters::Of(GetEngine()).piecesToTubes;
}

void TubeController::OnUnlocked() {
  if (isEnabled) return;
  // Set before the loop below: adding a piece switches off its collider, and should that raise an
  // enter or exit event, neither handler touches piecesInTrigger while it is being walked.
  isEnabled = true;
  // Listed pieces may have been destroyed, disabled or retired since they came in, so each is
  // checked again.
  for (const platform::Handle<Piece>& handle : piecesInTrigger)
    if (Piece* piece = handle.Get(); piece && piece->IsActiveAndEnabled() && !piece->IsRetiring()) Enter(*piece);
  piecesInTrigger.clear();
  if (Game::CollisionEvent* trigger = enterTubeTrigger.Get()) trigger->TriggerExit.Unsubscribe(exitToken);
  if (unlockEvent) unlockEvent->Unsubscribe(unlockToken);
  unlockEvent = nullptr;
}

// ---- Back-pressure

void TubeController::OnBufferStateChange() {
  // One full buffer is enough to stop the line. With a buffer size of 10 and two smelters at 10,
  // the first falling to 9 changes nothing; the line resumes only once the second is below 10 too.
  isSuspended = std::any_of(allNodes.begin(), allNodes.end(), [](const platform::Handle<TubeNode>& h) {
    const TubeNode* node = h.Get();
    return node && node->IsBufferFull();
  });
  // Every change is passed on; each machine ignores a repeat itself where it must.
  for (const Suspendable& s : allSuspendableObjects) {
    // Tested before suspendable is touched, because that raw pointer dangles once its component is
    // destroyed.
    if (!s.component) continue;
    if (isSuspended)
      s.suspendable->Suspend();
    else
      s.suspendable->Resume();
  }
}

}  // namespace Game::Tube

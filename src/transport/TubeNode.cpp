#include "transport/TubeNode.h"

#include "audio/AudioSourceListener.h"
#include "audio/SoundSettings.h"
#include "pieces/Piece.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/data/DataIssues.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Material.h"
#include "runtime/CoroutineUtils.h"
#include "runtime/TransformUtils.h"
#include "screens/GameScreenController.h"

#include <algorithm>
#include <utility>

namespace Game::Tube {
namespace {

// The game screen an object stands on, to draw the pieces it carries there.
const Game::GameScreen::GameScreenController* ScreenOf(const platform::SceneObject& object) {
  for (const platform::SceneObject* o = &object; o; o = o->Parent())
    if (const auto* screen = o->GetComponent<Game::GameScreen::GameScreenController>()) return screen;
  return nullptr;
}

using Game::Pieces::Piece;

// Room kept per node, so holding pieces never allocates during play.
constexpr std::size_t ReservedTypes = 8;
constexpr std::size_t ReservedPiecesPerType = 32;
constexpr std::string_view DefaultLayerName = "Default";

bool InPlay(const Piece& piece) { return !piece.IsRetiring() && piece.Object().ActiveInHierarchy(); }

platform::Vector3 Flat(platform::Vector3 v) { return {v.x, v.y, 0}; }
}  // namespace

void TubeNode::Validate(platform::DataIssues& issues) const {
  for (const platform::Handle<TubeNode>& next : nextNodes)
    if (next.Raw() == this) issues.Add("nextNodes", "a node may not lead to itself");
}

const TubeSettings& TubeNode::Settings() const {
  static const TubeSettings defaults;
  return tubeSettings ? *tubeSettings : defaults;
}

void TubeNode::SetNextNodes(std::vector<TubeNode*> nodes) {
  nextNodes.clear();
  for (TubeNode* node : nodes) nextNodes.emplace_back(node);
  candidates.reserve(nextNodes.size());
}

platform::Vector3 TubeNode::Position() const { return Object().GetTransform().Position(); }

// ---- Lifecycle

void TubeNode::Awake() {
  piecesInNode.resize(ReservedTypes);
  for (TypeList& list : piecesInNode) list.pieces.reserve(ReservedPiecesPerType);
  candidates.reserve(nextNodes.size());
  defaultLayer = platform::PhysicsWorld::Of(GetEngine()).GetLayers().IndexOf(DefaultLayerName);
  if (!tubeSettings)
    platform::Log::Error("TubeNode on \"{}\": no tube settings; it uses the defaults", Object().Name());
  if (Game::Gauge* g = gauge.Get()) g->SetMaxCount(Settings().BufferSize());
}

void TubeNode::Start() {
  // Not at wake-up: the gauge takes its bar's range when it wakes, which may come after us.
  if (Game::Gauge* g = gauge.Get()) g->SetCurrentCount(currentPiecesAmount);
}

void TubeNode::OnEnable() {
  for (std::size_t t = 0; t < liveTypes; ++t)
    for (HeldPiece& held : piecesInNode[t].pieces)
      if (Piece* piece = held.piece.Get()) piece->SetHolder(this);
  // Moves stopped while the node slept start again from where the pieces stand. An arrival of no
  // length reshapes the lists, so each resend searches afresh; one pass per piece at most.
  for (int pass = currentPiecesAmount; pass > 0; --pass) {
    Piece* waiting = nullptr;
    TubeNode* to = nullptr;
    for (std::size_t t = 0; t < liveTypes && !waiting; ++t)
      for (HeldPiece& held : piecesInNode[t].pieces)
        if (Piece* piece = held.piece.Get(); piece && held.next && !held.move.IsRunning()) {
          waiting = piece;
          to = held.next.Get();
          break;
        }
    if (!waiting) break;
    Send(*waiting, *to);
  }
  // A smelter may have asked while the node slept.
  Release();
}

void TubeNode::OnDisable() {
  for (std::size_t t = 0; t < liveTypes; ++t) {
    for (HeldPiece& held : piecesInNode[t].pieces) {
      Piece* piece = held.piece.Get();
      if (!piece) continue;
      if (piece->Holder() == this) piece->SetHolder(nullptr);
      if (held.move.IsRunning()) Utilities::TransformUtils::StopCoroutine(piece->Object(), held.move);
      held.move = {};
    }
  }
}

// ---- Holding

TubeNode::TypeList* TubeNode::FindList(int typeID) {
  for (std::size_t t = 0; t < liveTypes; ++t)
    if (piecesInNode[t].typeID == typeID) return &piecesInNode[t];
  return nullptr;
}

const TubeNode::TypeList* TubeNode::FindList(int typeID) const {
  for (std::size_t t = 0; t < liveTypes; ++t)
    if (piecesInNode[t].typeID == typeID) return &piecesInNode[t];
  return nullptr;
}

TubeNode::HeldPiece* TubeNode::Find(const Piece& piece) {
  TypeList* list = FindList(piece.TypeID());
  if (!list) return nullptr;
  for (HeldPiece& held : list->pieces)
    if (held.piece.Raw() == &piece) return &held;
  return nullptr;
}

bool TubeNode::Holds(const Piece& piece) const { return const_cast<TubeNode*>(this)->Find(piece) != nullptr; }

int TubeNode::CountOfType(int typeID) const {
  const TypeList* list = FindList(typeID);
  return list ? static_cast<int>(list->pieces.size()) : 0;
}

bool TubeNode::IsBufferFull() const {
  return IsLast() && CountOfType(currentRequiredTypeID) >= Settings().BufferSize();
}

void TubeNode::Hold(Piece& piece) {
  TypeList* list = FindList(piece.TypeID());
  if (!list) {
    if (liveTypes == piecesInNode.size()) piecesInNode.emplace_back();
    list = &piecesInNode[liveTypes++];
    list->typeID = piece.TypeID();
    list->pieces.clear();
  }
  HeldPiece& held = list->pieces.emplace_back();
  held.piece = &piece;
  // A sleeping node becomes the holder from its OnEnable on, so it is never told while asleep.
  if (IsActiveAndEnabled()) piece.SetHolder(this);
  ++currentPiecesAmount;
  UpdateGauge();
}

bool TubeNode::Forget(const Piece& piece) {
  for (std::size_t t = 0; t < liveTypes; ++t) {
    if (piecesInNode[t].typeID != piece.TypeID()) continue;
    const std::vector<HeldPiece>& pieces = piecesInNode[t].pieces;
    for (std::size_t i = 0; i < pieces.size(); ++i)
      if (pieces[i].piece.Raw() == &piece) {
        RemoveAt(t, i);
        return true;
      }
    return false;
  }
  return false;
}

void TubeNode::RemoveAt(std::size_t type, std::size_t index) {
  std::vector<HeldPiece>& pieces = piecesInNode[type].pieces;
  HeldPiece& held = pieces[index];
  if (Piece* alive = held.piece.Get()) {
    if (alive->Holder() == this) alive->SetHolder(nullptr);
    if (held.move.IsRunning()) Utilities::TransformUtils::StopCoroutine(alive->Object(), held.move);
  }
  pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(index));
  if (pieces.empty()) {
    // The emptied list moves behind the live ones, keeping its room and the others' order.
    const auto first = piecesInNode.begin() + static_cast<std::ptrdiff_t>(type);
    std::rotate(first, first + 1, piecesInNode.begin() + static_cast<std::ptrdiff_t>(liveTypes));
    --liveTypes;
  }
  --currentPiecesAmount;
  UpdateGauge();
}

// Pieces that left play without a word (destroyed, or pooled directly) are dropped from the count.
void TubeNode::Prune() {
  for (;;) {
    std::size_t type = liveTypes, index = 0;
    for (std::size_t t = 0; t < liveTypes && type == liveTypes; ++t)
      for (std::size_t i = 0; i < piecesInNode[t].pieces.size(); ++i)
        if (const Piece* piece = piecesInNode[t].pieces[i].piece.Get(); !piece || !InPlay(*piece)) {
          type = t;
          index = i;
          break;
        }
    if (type == liveTypes) return;
    RemoveAt(type, index);
  }
}

void TubeNode::UpdateGauge() {
  Game::Gauge* g = gauge.Get();
  if (!g) return;
  g->SetCurrentCount(currentPiecesAmount);
  if (liveTypes == 0) return;
  const Piece* first = piecesInNode[0].pieces.front().piece.Get();
  if (!first) return;
  const platform::Color c = first->GetMaterial().BaseColor();
  // The brightest channel goes to full, so dark ores still read on the gauge; black stays black.
  const float brightest = std::max({c.r, c.g, c.b});
  g->SetColor(brightest > 0 ? platform::Color{c.r / brightest, c.g / brightest, c.b / brightest, 1}
                            : platform::Color{c.r, c.g, c.b, 1});
}

void TubeNode::AddPiece(Piece& piece) {
  if (!InPlay(piece) || Holds(piece)) return;
  Prune();
  Hold(piece);
  if (platform::PhysicsBody* body = piece.Body()) {
    body->SetKinematic(true);
    // Carried by code: a kinematic body keeps its velocity and pushes whatever it overlaps, and
    // a buffer holds its pieces on one spot, so a held piece neither moves nor touches anything.
    body->SetVelocity({0, 0, 0});
    body->SetAngularVelocity(0);
  }
  if (auto* collider = piece.GetComponent<platform::Collider>()) collider->SetEnabled(false);
  // Seen all along the tubes, which cross from screen to screen.
  piece.SetScreenLayer(std::string(Game::GameScreen::GameScreenController::AlwaysOnTopLayer), false);
  piece.Object().SetTag(std::string(Piece::UntaggedTag));
  if (defaultLayer >= 0) piece.Object().SetLayer(defaultLayer);
  Release();
  if (Holds(piece)) ChooseNextAndSend(piece);
  BufferStateChange.Raise();
}

void TubeNode::ChooseNextAndSend(Piece& piece) {
  candidates.clear();
  for (const platform::Handle<TubeNode>& handle : nextNodes)
    if (TubeNode* next = handle.Get(); next && next->Admits(piece.TypeID())) candidates.push_back(next);
  // With nowhere to go the piece stays here; it is not offered again.
  if (candidates.empty()) return;
  const int pick = GetEngine().Rng().Range(0, static_cast<int>(candidates.size()));
  Send(piece, *candidates[static_cast<std::size_t>(pick)]);
}

void TubeNode::Send(Piece& piece, TubeNode& next) {
  HeldPiece* held = Find(piece);
  if (!held) return;
  held->next = &next;
  // Moves run on the shared host; a sleeping node could not stop one, so it starts them on waking.
  if (!IsActiveAndEnabled()) return;
  const platform::Vector3 target = Flat(next.Position());
  const float distance = (Flat(piece.Position()) - target).Length();
  const float speed = Settings().PiecesSpeedInTube();
  const float time = speed > 0 ? distance / speed : 0;
  // Two pointers fit the callback's own storage, so a move costs no heap; the node stops the
  // move before it goes, and forgets a piece that retires, so neither pointer outlives its target.
  Piece* p = &piece;
  const platform::RoutineHandle move = Utilities::TransformUtils::MovePosition(
      piece.Object(), target, time, [self = this, p] { self->OnArrived(*p); }, speedMultiplier);
  // A move of no length arrives inside the call; the piece is then no longer ours.
  if (HeldPiece* still = Find(piece); still && still->next == platform::Handle<TubeNode>(&next)) still->move = move;
}

void TubeNode::OnArrived(Piece& piece) {
  HeldPiece* held = Find(piece);
  if (!held) return;
  TubeNode* next = held->next.Get();
  held->move = {};  // ended: nothing to stop
  Forget(piece);
  BufferStateChange.Raise();
  if (next && InPlay(piece)) next->AddPiece(piece);
}

void TubeNode::OnHeldPieceRetired(Piece& piece) {
  if (Forget(piece)) BufferStateChange.Raise();
}

// ---- Release

void TubeNode::SetCurrentRequiredTypeID(int id) {
  if (id == currentRequiredTypeID) return;
  currentRequiredTypeID = id;
  // Fullness counts the required type only: a line paused by the old type must hear of the change.
  if (IsLast()) BufferStateChange.Raise();
}

void TubeNode::SetMaxAllowedPieces(int value) {
  maxAllowedPieces = value;
  Prune();
  Release();
}

void TubeNode::Release() {
  // Drops are timed routines on the node: a sleeping node releases when it wakes.
  if (!IsLast() || !IsActiveAndEnabled()) return;
  int released = 0;
  while (maxAllowedPieces > 0) {
    TypeList* list = FindList(currentRequiredTypeID);
    if (!list) break;
    const platform::Handle<Piece> handle = list->pieces.front().piece;
    Piece* piece = handle.Get();
    if (!piece) break;  // Prune ran first; a dead handle here is not ours to drop
    Forget(*piece);
    BufferStateChange.Raise();
    --maxAllowedPieces;
    StartCoroutine(DropAfter(handle, ReleaseSpacing * static_cast<float>(released)));
    ++released;
  }
  if (released > 0) PlayReleaseSound(released);
}

platform::Routine TubeNode::DropAfter(platform::Handle<Piece> handle, float delay) {
  if (delay > 0) co_await platform::Seconds{delay};
  Piece* piece = handle.Get();
  if (!piece || !InPlay(*piece)) co_return;
  if (platform::PhysicsBody* body = piece->Body()) {
    body->SetKinematic(false);
    body->SetVelocity({0, 0, 0});
  }
  if (auto* collider = piece->GetComponent<platform::Collider>()) collider->SetEnabled(true);
  // Back inside its screen, behind the hopper it falls into.
  if (const auto* screen = ScreenOf(Object())) piece->SetScreenLayer(screen->SortLayer());
  if (const int layer = Piece::SmallestPiecesLayer(); layer >= 0) piece->Object().SetLayer(layer);
}

void TubeNode::PlayReleaseSound(int released) {
  Game::Audio::AudioSourceListener* audio = Game::Audio::SoundSettings::Source(soundType);
  if (!audio) return;
  // A stop still pending from an earlier release would cut this one short.
  Utilities::CoroutineUtils::StopCoroutineIfRunning(*this, &stopSoundDelayedRoutine);
  if (!audio->IsPlaying()) audio->Play(SoundFadeInTime, false);
  stopSoundDelayedRoutine = StartCoroutine(StopSoundAfter(ReleaseSpacing * static_cast<float>(released) + SoundTail));
}

platform::Routine TubeNode::StopSoundAfter(float delay) {
  co_await platform::Seconds{delay};
  if (Game::Audio::AudioSourceListener* audio = Game::Audio::SoundSettings::Source(soundType))
    audio->Stop(SoundFadeOutTime);
}

// ---- Restriction

void TubeNode::AddAllowedPieceTypeID(int id) {
  allowedPieceTypeIDs.push_back(id);
  isRestrictedByType = true;
}

void TubeNode::RemoveAllowedPieceTypeID(int id) {
  if (const auto it = std::find(allowedPieceTypeIDs.begin(), allowedPieceTypeIDs.end(), id);
      it != allowedPieceTypeIDs.end())
    allowedPieceTypeIDs.erase(it);
  isRestrictedByType = !allowedPieceTypeIDs.empty();
}

bool TubeNode::Admits(int typeID) const {
  return !isRestrictedByType ||
         std::find(allowedPieceTypeIDs.begin(), allowedPieceTypeIDs.end(), typeID) != allowedPieceTypeIDs.end();
}

// ---- Suspension

void TubeNode::Suspend() { RampMultiplier(0, SuspendRampTime); }

void TubeNode::Resume() { RampMultiplier(1, ResumeRampTime); }

void TubeNode::RampMultiplier(float target, float time) {
  Utilities::CoroutineUtils::StopCoroutineIfRunning(*this, &changeSpeedMultiplierRoutine);
  if (!IsActiveAndEnabled()) {
    speedMultiplier.SetValue(target);  // nothing runs on a sleeping node: it wakes at the pace asked for
    return;
  }
  changeSpeedMultiplierRoutine = StartCoroutine(Utilities::CoroutineUtils::LerpFloat(speedMultiplier, target, time));
}

}  // namespace Game::Tube

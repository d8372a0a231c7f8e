#include "transport/Smelter.h"

#include "audio/AudioSourceListener.h"
#include "audio/SoundSettings.h"
#include "core/PlayCounters.h"
#include "pieces/Piece.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/physics/Collider.h"
#include "runtime/CoroutineUtils.h"
#include "runtime/ObjectPool.h"
#include "runtime/TransformUtils.h"
#include "transport/SpriteFade.h"

#include <algorithm>
#include <cmath>

namespace Game::Smelters {

using UpgradeType = Settings::UI::Tabs::SmelterUpgrades::Type;

namespace {
// The few ore types one smelter is ever handed at a time; reserved so assignment never allocates.
constexpr std::size_t ReservedTypes = 8;
}  // namespace

void Smelter::SetReferences(Game::CollisionEvent* top, Bar* bar, const Settings::UI::Tabs::SmelterUpgrades* upgrades,
                            Game::MoneyManager* money) {
  topCollider = top;
  barTemplate = bar;
  smelterUpgrades = upgrades;
  moneyManager = money;
}

void Smelter::SetNodes(Tube::TubeNode* buffer, Tube::TubeNode* gate) {
  tubeNode = buffer;
  tubeNodeRestrictedByType = gate;
}

void Smelter::SetLook(platform::SceneObject* wheel, platform::SpriteRenderer* glowSprite,
                      platform::ParticleEmitter* particles, const SmeltersSettings* settings, Audio::SoundType sound) {
  smelterWheel = wheel;
  glow = glowSprite;
  smelterParticleSystem = particles;
  smeltersSettings = settings;
  soundType = sound;
}

// ---- Lifecycle

void Smelter::Awake() {
  allowedPieceTypeIDs.clear();
  allowedPieceTypeIDs.reserve(ReservedTypes);
  meltTimeMultiplier = 1;
  speedMultiplier = 1;
  combinedMeltMultiplier.SetValue(1);
  // Until the controller hands it a type, the gate lets nothing through to this smelter.
  if (Tube::TubeNode* gate = tubeNodeRestrictedByType.Get()) gate->SetIsRestrictedByType(true);
  if (platform::SpriteRenderer* sprite = glow.Get()) SetSpriteAlpha(*sprite, 0);
}

void Smelter::OnEnable() {
  if (Game::CollisionEvent* top = topCollider.Get())
    topToken = top->TriggerEnter.Subscribe([this](platform::Collider& other) { OnTopTriggerEnter(other); });
  requiredAmount = OreAmount();
  if (meltInterrupted) {
    meltInterrupted = false;
    Melt();
    return;
  }
  SetBufferRelease(requiredAmount);
}

void Smelter::OnDisable() {
  if (Game::CollisionEvent* top = topCollider.Get()) top->TriggerEnter.Unsubscribe(topToken);
  // The host's routines stop with it; the batch is kept and melted again when it comes back.
  if (currentMeltRoutine.IsRunning()) meltInterrupted = true;
  currentMeltRoutine = {};
  glowRoutine = {};
  wheelSequence.Dispose();
}

void Smelter::Update() {
  Tube::TubeNode* node = tubeNode.Get();
  // Waiting for pieces the buffer already let go, while it holds more of the type it drops.
  const bool starved = node && !IsMelting() && piecesInSmelterAmount < requiredAmount &&
                       node->MaxAllowedPieces() == 0 && node->CountOfType(node->CurrentRequiredTypeID()) > 0;
  if (!starved) {
    waitingForDropped = 0;
    return;
  }
  waitingForDropped += GetEngine().Time().DeltaTime();
  if (waitingForDropped < MissingPieceWait) return;
  waitingForDropped = 0;
  const int missing = requiredAmount - piecesInSmelterAmount;
  platform::Log::Info("Smelter on \"{}\": {} dropped piece(s) never arrived; asking the buffer again", Object().Name(),
                      missing);
  SetBufferRelease(missing);
}

// ---- Upgrades

float Smelter::UpgradeValue(UpgradeType type) const {
  return smelterUpgrades ? smelterUpgrades->GetUpgrade(type).Value() : 1.0f;
}

int Smelter::OreAmount() const {
  // A bar of no pieces would never be asked for again: the buffer would release nothing.
  const float value = UpgradeValue(UpgradeType::OreAmount);
  return std::isfinite(value) ? std::max(1, static_cast<int>(value)) : 1;
}

void Smelter::SetBufferRelease(int amount) {
  if (Tube::TubeNode* node = tubeNode.Get()) node->SetMaxAllowedPieces(amount);
}

// ---- Ore types

void Smelter::AddAllowedPieceTypeID(int id) {
  if (HasTypeID(id)) return;
  allowedPieceTypeIDs.push_back(id);
  if (Tube::TubeNode* node = tubeNode.Get()) node->SetCurrentRequiredTypeID(allowedPieceTypeIDs.front());
  if (Tube::TubeNode* gate = tubeNodeRestrictedByType.Get()) gate->AddAllowedPieceTypeID(id);
}

bool Smelter::HasTypeID(int typeID) const {
  return std::find(allowedPieceTypeIDs.begin(), allowedPieceTypeIDs.end(), typeID) != allowedPieceTypeIDs.end();
}

void Smelter::RemoveTypeID(int id) {
  const auto it = std::find(allowedPieceTypeIDs.begin(), allowedPieceTypeIDs.end(), id);
  if (it != allowedPieceTypeIDs.end()) allowedPieceTypeIDs.erase(it);
  // Without a type left, the buffer keeps asking for the old one: nothing of it comes any more.
  if (!allowedPieceTypeIDs.empty())
    if (Tube::TubeNode* node = tubeNode.Get()) node->SetCurrentRequiredTypeID(allowedPieceTypeIDs.front());
  if (Tube::TubeNode* gate = tubeNodeRestrictedByType.Get()) gate->RemoveAllowedPieceTypeID(id);
}

void Smelter::ForceMelting() {
  RemoveTypeID(currentTypeID);
  if (IsMelting()) return;
  platform::Log::Info("Force Melting");
  SetBufferRelease(0);
  Melt();
}

void Smelter::RetireType(int id) {
  if (!HasTypeID(id)) return;
  if (id == currentTypeID && piecesInSmelterAmount > 0) {
    ForceMelting();
    return;
  }
  RemoveTypeID(id);
}

// ---- Pace

void Smelter::SetMeltTimeMultiplier(float value) {
  meltTimeMultiplier = value;
  combinedMeltMultiplier.SetValue(speedMultiplier * meltTimeMultiplier);
}

void Smelter::SetSpeedMultiplier(float value) {
  speedMultiplier = value;
  combinedMeltMultiplier.SetValue(speedMultiplier * meltTimeMultiplier);
}

// ---- Pieces in

void Smelter::OnTopTriggerEnter(platform::Collider& other) {
  auto* piece = other.Object().GetComponent<Pieces::Piece>();
  // One already retiring was swallowed (or sold) once: it must not count twice.
  if (!piece || piece->IsRetiring()) return;
  const int typeID = piece->TypeID();
  if (piecesInSmelterAmount == 0) {
    currentTypeID = typeID;
    currentMaterial = piece->GetMaterial();
    currentCost = piece->InitalCost();
  }
  piece->Push(false);
  waitingForDropped = 0;
  PieceEnter.Raise(*this, typeID);
  if (IsMelting()) return;
  ++piecesInSmelterAmount;
  if (piecesInSmelterAmount >= requiredAmount) Melt();
}

// ---- Melting

void Smelter::Melt() {
  Utilities::CoroutineUtils::StopCoroutineIfRunning(*this, &currentMeltRoutine);

  wheelSequence.Dispose();
  if (smelterWheel) {
    // Each quarter turn starts from where the last one ended.
    if (wheelSequence.begin() == wheelSequence.end())
      wheelSequence.Add([this]() -> platform::Routine {
        platform::SceneObject* wheel = smelterWheel.Get();
        if (!wheel) return {};
        const platform::Quaternion from = wheel->GetTransform().Rotation();
        const platform::Quaternion to = platform::Quaternion::AngleAxis(WheelStepDegrees, {0, 0, 1}) * from;
        return Utilities::TransformUtils::LerpRotation(*wheel, false, to, WheelStepTime, Utilities::LerpType::Linear,
                                                       std::nullopt, combinedMeltMultiplier);
      });
    wheelSequence.StartCoroutines(true);
  }

  StartGlow();
  if (platform::ParticleEmitter* particles = smelterParticleSystem.Get()) particles->Play();
  if (Audio::AudioSourceListener* sound = Audio::SoundSettings::Source(soundType)) sound->Play(SoundFadeTime, true);

  currentMeltRoutine = StartCoroutine(Utilities::CoroutineUtils::Delay(
      UpgradeValue(UpgradeType::BarMeltTime), combinedMeltMultiplier, [this] { FinishMelt(); }));
}

void Smelter::StartGlow() {
  Utilities::CoroutineUtils::StopCoroutineIfRunning(*this, &glowRoutine);
  if (glow) glowRoutine = StartCoroutine(GlowLoop());
}

// The glow is written here frame by frame rather than through the shared fades, which gather
// their targets anew on every call: a busy row of smelters then costs no heap.
platform::Routine Smelter::FadeGlow(float to, float time) {
  platform::SpriteRenderer* sprite = glow.Get();
  if (!sprite) co_return;
  const float from = sprite->GetColor().a;
  for (float elapsed = 0; elapsed < time; elapsed += GetEngine().Time().DeltaTime()) {
    if (!(sprite = glow.Get())) co_return;
    SetSpriteAlpha(*sprite, from + (to - from) * (elapsed / time));
    co_await platform::NextFrame{};
  }
  if ((sprite = glow.Get())) SetSpriteAlpha(*sprite, to);
}

platform::Routine Smelter::GlowLoop() {
  // Up to the pulse's first value, then one pulse a second from 0 along the curve.
  const platform::AnimationCurve* curve = smeltersSettings ? &smeltersSettings->GlowCurve() : nullptr;
  const bool shaped = curve && curve->Length() > 0;
  const float startTime = smeltersSettings ? smeltersSettings->StartGlowTime() : 0;
  const float first = shaped ? std::clamp(curve->Keys().front().value, 0.0f, 1.0f) : 1.0f;
  platform::SpriteRenderer* sprite = glow.Get();
  if (!sprite) co_return;
  const float from = sprite->GetColor().a;
  for (float elapsed = 0; elapsed < startTime; elapsed += GetEngine().Time().DeltaTime()) {
    if (!(sprite = glow.Get())) co_return;
    SetSpriteAlpha(*sprite, from + (first - from) * (elapsed / startTime));
    co_await platform::NextFrame{};
  }
  for (;;) {
    for (float elapsed = 0; elapsed < GlowPulseTime; elapsed += GetEngine().Time().DeltaTime()) {
      if (!(sprite = glow.Get())) co_return;
      const float t = elapsed / GlowPulseTime;
      SetSpriteAlpha(*sprite, std::clamp(shaped ? curve->Evaluate(t) : t, 0.0f, 1.0f));
      co_await platform::NextFrame{};
    }
  }
}

void Smelter::StopLook() {
  Utilities::CoroutineUtils::StopCoroutineIfRunning(*this, &glowRoutine);
  if (Audio::AudioSourceListener* sound = Audio::SoundSettings::Source(soundType); sound && sound->IsPlaying())
    sound->Stop(SoundFadeTime);
  if (glow) glowRoutine = StartCoroutine(FadeGlow(0, smeltersSettings ? smeltersSettings->EndGlowTime() : 0));
  if (platform::ParticleEmitter* particles = smelterParticleSystem.Get()) particles->Stop();
}

void Smelter::FinishMelt() {
  currentMeltRoutine = {};
  StopLook();

  // Bars are a steady stream once the hall runs: their copies grow in doubling steps.
  if (Bar* bar = Utilities::ObjectPool::PullOrCreate(barTemplate.Get(), Utilities::ObjectPool::Growth::Doubling)) {
    if (Game::MoneyManager* money = moneyManager.Get()) money->Subscribe(*bar);
    bar->Initialize(currentCost * UpgradeValue(UpgradeType::BarCost), currentMaterial);
    platform::Vector3 position = Object().GetTransform().Position();
    position.z = 0;
    bar->SetPosition(position);
    bar->SetRotation(platform::Quaternion::AngleAxis(BarTurnDegrees, {0, 1, 0}));
    ++PlayCounters::Of(GetEngine()).barsMade;
  } else {
    platform::Log::Error("Smelter on \"{}\": no bar template; the batch is lost", Object().Name());
  }

  wheelSequence.Dispose();
  piecesInSmelterAmount = 0;
  requiredAmount = OreAmount();
  SetBufferRelease(requiredAmount);
}

}  // namespace Game::Smelters

/*
 * Turns each sale reported through AddMoney into rising particles, and switches the box from an
 * outlet to a lamp. The mode comes from the fields or the two mode setters and must be settled
 * before Awake, which reads the stored level and follows purchases only in ore mode. AddMoney then
 * goes by accumulated money or by a time interval, and both paths end in EmitParticle, at once or
 * through EmitAfter. The flag tubeShown splits the box's life: HideTube acts only while it is
 * true, Suspend and Resume only once it is false.
 */
#include "transport/Box.h"

#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/data/DataIssues.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/SpriteRenderer.h"
#include "progression/UpgradeSettings.h"
#include "runtime/ColorAnimation.h"
#include "transport/Lamp.h"
#include "transport/SpriteFade.h"

#include <algorithm>
#include <cmath>

namespace Game {

namespace {
constexpr float TubeFadeTime = 0.15f;
constexpr float LampOnTime = 0.1f;
}  // namespace

void Box::Validate(platform::DataIssues& issues) const {
  if (useForOre) {
    if (oreLevelsRange.x == oreLevelsRange.y)
      issues.Add("oreLevelsRange", "the two ore levels must differ: they are the ends of the particle rate");
    if (!upgradeSettings) issues.Add("upgradeSettings", "ore mode counts the ore types bought there");
    // The negated comparison refuses NaN as well, which a plain "less than 0" test would let
    // through.
    if (!(maxWaitTimeForParticleEmit >= 0)) issues.Add("maxWaitTimeForParticleEmit", "must be 0 or more seconds");
  } else if (!(costPerParticle > 0)) {
    issues.Add("costPerParticle", "money mode needs a positive amount of money per particle");
  }
  if (!(delayTime >= 0)) issues.Add("delayTime", "must be 0 or more seconds");
  if (maxParticlesCount < 0) issues.Add("maxParticlesCount", "must be 0 or more");
}

void Box::SetParts(platform::SpriteRenderer* sprite, platform::SpriteRenderer* tube, Lamp* boxLamp,
                   platform::ParticleEmitter* particles) {
  boxSprite = sprite;
  boxTube = tube;
  lamp = boxLamp;
  moneyParticleSystem = particles;
}

void Box::SetMoneyMode(float moneyPerParticle, float particleDelay, int maxParticles) {
  useForOre = false;
  costPerParticle = moneyPerParticle;
  delayTime = particleDelay;
  maxParticlesCount = maxParticles;
}

void Box::SetOreMode(const Settings::UI::Tabs::UpgradeSettings* upgrades, platform::Vector2 oreLevels,
                     platform::Vector2 particlesRate, float maxWaitTime, int maxParticles) {
  useForOre = true;
  upgradeSettings = upgrades;
  oreLevelsRange = oreLevels;
  particlesRateRange = particlesRate;
  maxWaitTimeForParticleEmit = maxWaitTime;
  maxParticlesCount = maxParticles;
}

platform::Vector3 Box::Position() const { return Object().GetTransform().Position(); }

void Box::SetPosition(platform::Vector3 value) { Object().GetTransform().SetPosition(value); }

platform::Rect Box::Bounds() const {
  const platform::SpriteRenderer* sprite = boxSprite.Get();
  return sprite ? sprite->WorldBounds() : platform::Rect{};
}

void Box::Awake() {
  if (!useForOre) return;
  // A box that has never stored a level starts at 0.
  currentLevel = GetEngine().Store().GetInt(CurrentOreLevelsKey, 0);
  if (!upgradeSettings) {
    platform::Log::Error("Box on \"{}\": ore mode without upgrade settings; the ore level stays {}", Object().Name(),
                         currentLevel);
    return;
  }
  const auto& items = upgradeSettings->PiecesUpgrades();
  levelSubscriptions.reserve(items.size());
  // Handled by handle: the settings outlive the scene, so the box may go first.
  for (const auto& item : items) {
    platform::Event<>& event = item->LevelIncreased();
    // Each purchase adds one through SetCurrentLevel, so the new level is stored at once.
    const platform::EventToken token = event.Subscribe([box = platform::Handle<Box>(this)] {
      if (Box* b = box.Get()) b->SetCurrentLevel(b->CurrentLevel() + 1);
    });
    // OnDestroy unsubscribes through this raw address, so the settings' items must stay alive at
    // least as long as the box.
    levelSubscriptions.push_back({&event, token});
  }
}

void Box::OnDestroy() {
  for (LevelSubscription& subscription : levelSubscriptions) subscription.event->Unsubscribe(subscription.token);
  levelSubscriptions.clear();
}

void Box::SetCurrentLevel(int value) {
  currentLevel = value;
  GetEngine().Store().SetInt(CurrentOreLevelsKey, value);
}

void Box::Initialize(bool withTube) {
  tubeShown = withTube;
  if (platform::SpriteRenderer* tube = boxTube.Get()) tube->SetEnabled(withTube);
  if (Lamp* boxLamp = lamp.Get()) boxLamp->SetActive(!withTube, 0);
}

void Box::AddMoney(float money) {
  if (useForOre)
    AddMoneyByOreLevel();
  else
    AddMoneyByCost(money);
}

// Sums below costPerParticle stay in currentMoney until later sales fill them up. With 10 money
// per particle, a limit of 10 and 8 alive, a total of 35 would pay for 3 particles but only 2 fit:
// one rises now, the other after delayTime.
void Box::AddMoneyByCost(float money) {
  currentMoney += money;
  if (currentMoney < costPerParticle) return;
  const int alive = moneyParticleSystem ? moneyParticleSystem->ParticleCount() : 0;
  if (alive < maxParticlesCount) {
    const float free = static_cast<float>(maxParticlesCount - alive);
    // The minimum is taken before the cast, so a huge sum cannot overflow the int.
    const int n = static_cast<int>(std::floor(std::min(free, currentMoney / costPerParticle)));
    for (int i = 0; i < n; ++i) {
      if (i == 0)
        EmitParticle();
      else
        StartCoroutine(EmitAfter(delayTime * static_cast<float>(i)));
    }
  }
  // Money the particles could not stand for is dropped too: the display is a hint, not a ledger.
  currentMoney = 0;
}

// With levels (1, 5), intervals (2, 0.5) and level 3, t is 0.5 and the interval 1.25 s. If the
// last particle rose at 10.0, a sale at 10.5 waits 0.75 s and books 11.25. Another at 10.6 would
// have to wait 1.9 s, and is dropped when the longest wait is 1 s.
void Box::AddMoneyByOreLevel() {
  if (moneyParticleSystem && moneyParticleSystem->ParticleCount() >= maxParticlesCount) return;
  const float span = oreLevelsRange.y - oreLevelsRange.x;
  const float level = static_cast<float>(currentLevel);
  // Equal ends (refused in designer data) would divide by zero; treat them as a step.
  float t = span != 0 ? (level - oreLevelsRange.x) / span : (level >= oreLevelsRange.y ? 1.0f : 0.0f);
  // Levels outside the range keep the interval of the nearer end.
  t = std::clamp(t, 0.0f, 1.0f);
  const double interval = particlesRateRange.x + (particlesRateRange.y - particlesRateRange.x) * t;

  const double now = GetEngine().Time().Time();
  // Zero means nothing was emitted yet, so the first sale shows its particle without waiting.
  if (lastParticleEmitTime <= 0) {
    lastParticleEmitTime = now;
    EmitParticle();
    return;
  }
  const double wait = std::max(0.0, interval - (now - lastParticleEmitTime));
  if (wait > maxWaitTimeForParticleEmit) return;
  // Booking the future time makes the next sale measure its interval from the scheduled particle,
  // not from the one before it.
  lastParticleEmitTime = now + wait;
  if (wait <= 0)
    EmitParticle();
  else
    StartCoroutine(EmitAfter(static_cast<float>(wait)));
}

void Box::EmitParticle() {
  if (platform::ParticleEmitter* particles = moneyParticleSystem.Get()) particles->Emit(1);
}

platform::Routine Box::EmitAfter(float seconds) {
  co_await platform::Seconds{seconds};
  EmitParticle();
}

void Box::HideTube() {
  if (!tubeShown) return;
  // Cleared before the fade starts, so a second call returns early instead of starting another
  // fade.
  tubeShown = false;
  if (platform::SpriteRenderer* tube = boxTube.Get()) {
    Utilities::AlphaAnimation::ColorAnimation::AnimateAlpha(
        SpriteFade(*tube), 0.0f, TubeFadeTime, [tube = platform::Handle<platform::SpriteRenderer>(tube)](auto*) {
          if (platform::SpriteRenderer* t = tube.Get()) t->SetEnabled(false);
        });
  }
  if (platform::ParticleEmitter* particles = moneyParticleSystem.Get())
    StartCoroutine(HideParticlesAfter(particles->MaxStartLifetime()));
  if (Lamp* boxLamp = lamp.Get()) boxLamp->SetActive(true, LampOnTime);
}

platform::Routine Box::HideParticlesAfter(float seconds) {
  co_await platform::Seconds{seconds};
  if (platform::ParticleEmitter* particles = moneyParticleSystem.Get()) particles->SetEnabled(false);
}

void Box::Suspend() {
  // The second test keeps a repeated Suspend from starting the flashing again.
  if (tubeShown || isSuspended) return;
  isSuspended = true;
  if (Lamp* boxLamp = lamp.Get()) boxLamp->StartFlashing();
}

void Box::Resume() {
  if (tubeShown || !isSuspended) return;
  isSuspended = false;
  if (Lamp* boxLamp = lamp.Get()) boxLamp->Stop();
}

}  // namespace Game

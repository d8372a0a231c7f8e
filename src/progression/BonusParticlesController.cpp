/*
 * Plays a pooled particle emitter while a money bonus is on. The bonus subscription drives
 * OnBonusStateChange: a start pulls an emitter and plays it, an end stops it and moves it from
 * moneyBonusParticleSystem to returning, and a delayed routine then hands it to the pool.
 */
#include "progression/BonusParticlesController.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEmitter.h"
#include "runtime/CoroutineUtils.h"
#include "runtime/ObjectPool.h"
#include "runtime/TransformUtils.h"

namespace UI {

void BonusParticlesController::SetReferences(platform::ParticleEmitter* particlesTemplate,
                                             platform::SceneObject* view) {
  moneyBonusParticlesTemplate = particlesTemplate;
  bonusView = view;
  if (IsActiveAndEnabled()) OnEnable();
}

void BonusParticlesController::OnEnable() {
  subscription.Start(TypeName, bonusView.Get(),
                     [this](const Game::IBonus& bonus, bool isEnabled) { OnBonusStateChange(bonus, isEnabled); });
}

void BonusParticlesController::OnDisable() {
  subscription.Stop();
  // The delayed return stops with this component: hand back now what it would have.
  if (platform::ParticleEmitter* emitter = returning.Get()) Utilities::ObjectPool::Push(emitter);
  returning = nullptr;
  returnRoutine = {};
}

void BonusParticlesController::OnBonusStateChange(const Game::IBonus& bonus, bool isEnabled) {
  if (bonus.GetBonusType() != Game::BonusType::Money) return;
  if (isEnabled) {
    // A repeated start event keeps the emitter that is already playing.
    if (moneyBonusParticleSystem.Get()) return;
    // Coins of the last bonus still falling go back first: one rain at a time.
    if (platform::ParticleEmitter* old = returning.Get()) ReturnToPool(old);
    platform::ParticleEmitter* emitter = Utilities::ObjectPool::PullOrCreate(moneyBonusParticlesTemplate.Get());
    if (!emitter) return;
    if (platform::Camera* camera = platform::Camera::Main(GetEngine())) {
      // Parenting comes before the x position, because local x counts from the camera only once
      // the emitter is its child.
      emitter->Object().SetParent(&camera->Object(), true);
      Utilities::TransformUtils::SetLocalPositionX(emitter->Object(), 0);
    } else {
      platform::Log::Warning("BonusParticlesController: no main camera; the money rain stays where it is");
    }
    emitter->Play();
    moneyBonusParticleSystem = emitter;
    return;
  }
  platform::ParticleEmitter* emitter = moneyBonusParticleSystem.Get();
  // Cleared at once, so a repeated end event finds null and schedules no second return.
  moneyBonusParticleSystem = nullptr;
  if (!emitter) return;
  emitter->Stop();
  returning = emitter;
  returnRoutine = StartCoroutine(Utilities::CoroutineUtils::Delay(ReturnDelay, [this] {
    // Cleared first, so that ReturnToPool does not stop the very routine it is running in.
    returnRoutine = {};
    if (platform::ParticleEmitter* e = returning.Get()) ReturnToPool(e);
  }));
}

// Reached from the delayed routine or from a new bonus that starts before the delay is over. In
// the second case the pending routine must be stopped: if bonuses end at 0 s and again at 2 s, the
// first routine would fire at 3 s and take away the second rain's coins after 1 s instead of 3.
void BonusParticlesController::ReturnToPool(platform::ParticleEmitter* emitter) {
  if (returnRoutine) StopCoroutine(returnRoutine);
  returnRoutine = {};
  returning = nullptr;
  emitter->Clear();
  Utilities::ObjectPool::Push(emitter);
}

}  // namespace UI

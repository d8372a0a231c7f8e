#pragma once

#include "core/IncomeFactorEvents.h"
#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Handle.h"
#include "platform/Routine.h"

#include <string_view>
#include <tuple>

namespace platform {
class ParticleEmitter;
class SceneObject;
}  // namespace platform

namespace UI {

// Rains money over the screen while a money bonus runs: an emitter from the pool, made from the
// template, hangs under the main camera centred on it, and goes back to the pool a few seconds
// after the bonus ends, once its last coins have fallen.
class BonusParticlesController final : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "BonusParticlesController";
  static constexpr float ReturnDelay = 3;
  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    using C = BonusParticlesController;
    return std::tuple{Field{"moneyBonusParticlesTemplate", &C::moneyBonusParticlesTemplate, FieldUse::Required},
                      Field{"bonusView", &C::bonusView, FieldUse::Required}};
  }

  // The emitter of the running money bonus; null when none runs.
  platform::ParticleEmitter* MoneyBonusParticleSystem() const { return moneyBonusParticleSystem.Get(); }
  void SetReferences(platform::ParticleEmitter* particlesTemplate, platform::SceneObject* view);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnBonusStateChange(const Game::IBonus& bonus, bool isEnabled);
  void ReturnToPool(platform::ParticleEmitter* emitter);

  platform::Handle<platform::ParticleEmitter> moneyBonusParticlesTemplate;
  platform::Handle<platform::SceneObject> bonusView;
  platform::Handle<platform::ParticleEmitter> moneyBonusParticleSystem;
  // Stopped emitters whose coins are still falling, due back in the pool.
  platform::Handle<platform::ParticleEmitter> returning;
  platform::RoutineHandle returnRoutine;
  Game::BonusSubscription subscription;
};

}  // namespace UI

#pragma once

#include "core/ISuspendable.h"
#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Rect.h"
#include "platform/render/SpriteRenderer.h"
#include "transport/Lamp.h"

#include <string_view>
#include <tuple>
#include <vector>

namespace platform {
class DataIssues;
}
namespace Settings::UI::Tabs {
class UpgradeSettings;
}

namespace Game {

// The box at the right end of a belt. While the belt sells what reaches its end, the box shows
// its outlet and lets a money particle rise for each sale; once the second screen is unlocked
// it hides the outlet and shows a lamp, which flashes while the tubes are paused.
//
// Particles come in one of two modes: by money (costPerParticle money per particle, spaced by
// delayTime) or by ore level (useForOre: the more ore types bought, the shorter the interval
// between particles). Never more than maxParticlesCount alive at once.
class Box : public platform::Component, public ISuspendable {
 public:
  static constexpr std::string_view TypeName = "Box";
  // The ore level of a box in ore mode, kept across restarts.
  static constexpr std::string_view CurrentOreLevelsKey = "CurrentOreLevelsForParticles";

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    using platform::Range;
    return std::tuple{Field{"moneyParticleSystem", &Box::moneyParticleSystem},
                      Field{"boxSprite", &Box::boxSprite, FieldUse::Required},
                      Field{"boxTube", &Box::boxTube},
                      Field{"lamp", &Box::lamp},
                      Field{"useForOre", &Box::useForOre},
                      Field{"oreLevelsRange", &Box::oreLevelsRange, Range::AtLeast(0)},
                      Field{"particlesRateRange", &Box::particlesRateRange, Range::AtLeast(0)},
                      Field{"upgradeSettings", &Box::upgradeSettings},
                      Field{"maxWaitTimeForParticleEmit", &Box::maxWaitTimeForParticleEmit},
                      Field{"costPerParticle", &Box::costPerParticle, Range::AtLeast(0)},
                      Field{"delayTime", &Box::delayTime},
                      Field{"maxParticlesCount", &Box::maxParticlesCount}};
  }
  // Money mode needs a positive costPerParticle; ore mode two different ends of oreLevelsRange
  // and the upgrades whose purchases it counts.
  void Validate(platform::DataIssues& issues) const;

  void SetParts(platform::SpriteRenderer* sprite, platform::SpriteRenderer* tube, Lamp* boxLamp,
                platform::ParticleEmitter* particles);
  void SetMoneyMode(float moneyPerParticle, float particleDelay, int maxParticles);
  // oreLevels and particlesRate: (level, level) and (seconds at the first, at the second).
  void SetOreMode(const Settings::UI::Tabs::UpgradeSettings* upgrades, platform::Vector2 oreLevels,
                  platform::Vector2 particlesRate, float maxWaitTime, int maxParticles);

  platform::Vector3 Position() const;  // world
  void SetPosition(platform::Vector3 value);
  platform::Rect Bounds() const;  // the box picture's world rectangle

  // Once, by the belt that placed it: the outlet shown (selling) or hidden (unlocked) and the
  // lamp off or on accordingly, without a fade.
  void Initialize(bool withTube);
  // A sale worth `money` (multipliers applied): particles for it. Credits nothing.
  void AddMoney(float money);
  // The second screen was unlocked: the outlet fades out, the particles still in flight finish
  // and the lamp comes on. An outlet already hidden stays as it is.
  void HideTube();

  // The lamp flashes while the tubes are paused; meaningful only once the outlet is hidden.
  void Suspend() override;
  void Resume() override;
  bool IsSuspended() const { return isSuspended; }
  bool IsTubeShown() const { return tubeShown; }

  // Ore types bought, in ore mode; stored on every change.
  int CurrentLevel() const { return currentLevel; }
  void SetCurrentLevel(int value);
  float CurrentMoney() const { return currentMoney; }

  // In ore mode: reads the stored level and counts each ore-type purchase from now on.
  void Awake() override;
  void OnDestroy() override;

 private:
  void AddMoneyByCost(float money);
  void AddMoneyByOreLevel();
  void EmitParticle();
  platform::Routine EmitAfter(float seconds);
  platform::Routine HideParticlesAfter(float seconds);

  platform::Handle<platform::ParticleEmitter> moneyParticleSystem;
  platform::Handle<platform::SpriteRenderer> boxSprite;
  platform::Handle<platform::SpriteRenderer> boxTube;
  platform::Handle<Lamp> lamp;
  bool useForOre = false;
  platform::Vector2 oreLevelsRange;  // whole levels
  platform::Vector2 particlesRateRange;
  const Settings::UI::Tabs::UpgradeSettings* upgradeSettings = nullptr;
  float maxWaitTimeForParticleEmit = 0;
  float costPerParticle = 0;
  float delayTime = 0.05f;
  int maxParticlesCount = 10;

  float currentMoney = 0;
  double lastParticleEmitTime = 0;  // game time of the last particle emitted or scheduled
  bool isSuspended = false;
  bool tubeShown = true;
  int currentLevel = 0;

  struct LevelSubscription {
    platform::Event<>* event;
    platform::EventToken token;
  };
  std::vector<LevelSubscription> levelSubscriptions;
};

}  // namespace Game

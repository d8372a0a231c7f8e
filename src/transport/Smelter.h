#pragma once

#include "audio/SoundType.h"
#include "core/MoneyManager.h"
#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/Routine.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/SpriteRenderer.h"
#include "progression/SmelterUpgrades.h"
#include "runtime/CollisionEvent.h"
#include "runtime/MultipleCoroutine.h"
#include "runtime/Reference.h"
#include "transport/Bar.h"
#include "transport/SmeltersSettings.h"
#include "transport/TubeNode.h"

#include <string_view>
#include <tuple>
#include <vector>

namespace platform {
class Collider;
class DataIssues;
class SceneObject;
}  // namespace platform

namespace Game::Smelters {

// A furnace of the second screen. The tubes drop pieces of its current ore type through its top
// trigger; it swallows them (retired without money) until it holds as many as one bar needs,
// then melts them for the melt time (wheel turning, glow pulsing, particles and sound) and drops
// one bar worth the batch's first piece's value times the bar-cost upgrade.
//
// The ore types it melts are handed out by the smelters controller, in order; its buffer node
// asks the tubes for the first of them, and its gate node admits all of them.
class Smelter : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "Smelter";
  static constexpr float SoundFadeTime = 0.25f;
  static constexpr float WheelStepDegrees = 90;
  static constexpr float WheelStepTime = 1;
  static constexpr float GlowPulseTime = 1;
  static constexpr float BarTurnDegrees = -16.5f;  // about the vertical axis, so the ingot shows a side
  // Seconds a batch may wait for pieces its buffer has already dropped before it asks again: a
  // dropped piece knocked out of the hopper by another would otherwise leave the batch short for
  // good, the buffer full and the whole line stopped.
  static constexpr float MissingPieceWait = 2;

  // A piece was swallowed (counted or not): the smelter and the piece's ore type.
  platform::Event<Smelter&, int> PieceEnter;

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    using S = Smelter;
    return std::tuple{Field{"topCollider", &S::topCollider, FieldUse::Required},
                      Field{"smelterWheel", &S::smelterWheel},
                      Field{"barTemplate", &S::barTemplate, FieldUse::Required},
                      Field{"tubeNode", &S::tubeNode},
                      Field{"tubeNodeRestrictedByType", &S::tubeNodeRestrictedByType},
                      Field{"moneyManager", &S::moneyManager},
                      Field{"glow", &S::glow},
                      Field{"smelterParticleSystem", &S::smelterParticleSystem},
                      Field{"smelterUpgrades", &S::smelterUpgrades, FieldUse::Required},
                      Field{"soundType", &S::soundType},
                      Field{"smeltersSettings", &S::smeltersSettings}};
  }

  // ---- Set-up in code (the scene sets the same fields from its file).
  void SetReferences(Game::CollisionEvent* top, Bar* bar, const Settings::UI::Tabs::SmelterUpgrades* upgrades,
                     Game::MoneyManager* money);
  void SetNodes(Tube::TubeNode* buffer, Tube::TubeNode* gate);
  void SetLook(platform::SceneObject* wheel, platform::SpriteRenderer* glowSprite, platform::ParticleEmitter* particles,
               const SmeltersSettings* settings, Audio::SoundType sound);

  // ---- Ore types, as the smelters controller assigns them.
  // Appends a type (a repeat changes nothing); the buffer asks for the first type, the gate
  // admits this one too.
  void AddAllowedPieceTypeID(int id);
  bool HasTypeID(int typeID) const;
  const std::vector<int>& AllowedPieceTypeIDs() const { return allowedPieceTypeIDs; }
  // The batch's type has run out: drop it, and unless a melt runs already, stop the buffer and
  // melt what is held now. The bar is worth a full batch.
  void ForceMelting();
  // A type that no longer spawns and has no piece left in play: dropped from the list, with a
  // batch of it still waiting melted as ForceMelting does (an empty batch makes no bar).
  void RetireType(int id);

  // The boost meter's and the speed booster's factors on the melt's pace.
  void SetMeltTimeMultiplier(float value);
  void SetSpeedMultiplier(float value);
  float CombinedMeltMultiplier() const { return combinedMeltMultiplier.Value(); }

  bool IsMelting() const { return currentMeltRoutine.IsRunning(); }
  int PiecesInSmelterAmount() const { return piecesInSmelterAmount; }
  int RequiredAmount() const { return requiredAmount; }
  int CurrentTypeID() const { return currentTypeID; }
  float CurrentCost() const { return currentCost; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnTopTriggerEnter(platform::Collider& other);
  void RemoveTypeID(int id);
  void Melt();
  void FinishMelt();
  void StartGlow();
  platform::Routine GlowLoop();
  platform::Routine FadeGlow(float to, float time);
  void StopLook();
  int OreAmount() const;
  float UpgradeValue(Settings::UI::Tabs::SmelterUpgrades::Type type) const;
  void SetBufferRelease(int amount);

  // Designer fields.
  platform::Handle<Game::CollisionEvent> topCollider;
  platform::Handle<platform::SceneObject> smelterWheel;
  platform::Handle<Bar> barTemplate;
  platform::Handle<Tube::TubeNode> tubeNode;
  platform::Handle<Tube::TubeNode> tubeNodeRestrictedByType;
  platform::Handle<Game::MoneyManager> moneyManager;
  platform::Handle<platform::SpriteRenderer> glow;
  platform::Handle<platform::ParticleEmitter> smelterParticleSystem;
  const Settings::UI::Tabs::SmelterUpgrades* smelterUpgrades = nullptr;
  Audio::SoundType soundType = Audio::SoundType::SmeltersWork1;
  const SmeltersSettings* smeltersSettings = nullptr;

  // Run-time state.
  int piecesInSmelterAmount = 0;
  int requiredAmount = 1;
  int currentTypeID = 0;
  float currentCost = 0;
  platform::Material currentMaterial;
  float meltTimeMultiplier = 1;
  float speedMultiplier = 1;
  Utilities::Reference<float> combinedMeltMultiplier{1.0f};
  std::vector<int> allowedPieceTypeIDs;
  platform::RoutineHandle currentMeltRoutine;
  platform::RoutineHandle glowRoutine;
  Utilities::MultipleCoroutine wheelSequence{this};
  bool meltInterrupted = false;  // switched off mid-melt: the batch melts again once back on
  float waitingForDropped = 0;   // seconds the batch has waited with nothing more to drop
  platform::EventToken topToken;
};

}  // namespace Game::Smelters

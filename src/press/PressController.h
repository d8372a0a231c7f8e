#pragma once

#include "core/IncomeFactorEvents.h"
#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/Routine.h"
#include "platform/data/SettingsAsset.h"
#include "press/PressPart.h"
#include "progression/PressUpgradeType.h"
#include "runtime/Reference.h"

#include <string_view>
#include <tuple>
#include <vector>

namespace platform {
class DataIssues;
class SceneObject;
}  // namespace platform

namespace Game::Press {

class BgFlashMaker;
class PressVariation;

// Drives the parts of one press without pause: down, strike, up, down again. Every down stroke
// that arrives raises PressCrush with the strike's force; a moving part that touches ore in the
// pressure zone slows the stroke and stops it short, so the press squeezes the ore instead of
// going through it. Stroke times and force are the active variant's upgrade values; the
// boost meter, the game-speed booster and the suspension scale the speed, never below the
// variant's shortest stroke.
class PressController : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "PressController";

  // A down stroke has ended; the argument is the strike's force.
  platform::Event<float> PressCrush;

  // The boost meter's factor, written by the press manager; 0 (standing still) until it is.
  float SpeedMultiplier() const { return speedMultiplier; }
  void SetSpeedMultiplier(float value) { speedMultiplier = value; }
  // The suspension's factor, animated between 0 and 1 by the press manager.
  Utilities::Reference<float> Multiplier() const { return multiplier; }

  // Called by the press manager right after taking the press: keeps the references, listens to
  // the bonus view's bonus states, and resets both factors to 1.
  void Initialize(platform::SceneObject* bonusView, BgFlashMaker* bgFlashMaker, const PressVariation* pressSettings);

  // Starts a stroke from the current progress to destinationT (progress along the curve's time
  // axis), cutting short the running one. time: seconds for a whole stroke at factor 1.
  void MovePress(float time, bool isMoveDown, float destinationT);

  // The receiving side of the announcements: a GameSpeed booster scales the speed while it runs;
  // a SpeedBoost bonus multiplies the strike force and makes every strike flash the background.
  void OnChangeBoosterTypeMutiplier(BoosterType boosterType, float multiplier, float time, bool isEnabled);
  void OnBonusStateChange(const IBonus& bonus, bool isEnabled);

  std::vector<PressPart>& PressParts() { return pressParts; }
  const std::vector<PressPart>& PressParts() const { return pressParts; }
  // Replaces the parts of a press that has not started yet.
  void SetPressParts(std::vector<PressPart> parts) { pressParts = std::move(parts); }
  void SetBoostersSettings(platform::SettingsAsset* value);
  const PressVariation* PressSettings() const { return pressSettings; }

  float CurrentT() const { return currentT; }
  bool IsMovingDown() const { return isMovingDown; }
  bool BeginToCrush() const { return beginToCrush; }
  bool IsBonusEnabled() const { return isBonusEnabled; }
  float PressPowerMultiplier() const { return pressPowerMultiplier; }
  float BoosterSpeedMultiplier() const { return boosterSpeedMultiplier; }

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    return std::tuple{Field{"pressParts", &PressController::pressParts, FieldUse::Required | FieldUse::NonEmpty},
                      Field{"boostersSettings", &PressController::boostersSettings}};
  }
  // At least one part must move (a press of fixed parts never strikes); boostersSettings must
  // announce booster multipliers.
  void Validate(platform::DataIssues& issues) const;

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  platform::Routine MoveRoutine(bool isMoveDown, float time, float destinationT);
  void OnStrokeArrived();
  void PressStopMoving();
  void OnPressPartCollidedWithOre(PressPart& part);
  float UpgradeValue(::UI::ListItems::Upgrades::Piece::Press::PressUpgradeType type) const;
  void SubscribeBonus();
  void UnsubscribeBonus();
  void SubscribeBoosters();
  void UnsubscribeBoosters();

  std::vector<PressPart> pressParts;
  platform::SettingsAsset* boostersSettings = nullptr;

  float speedMultiplier = 0;
  Utilities::Reference<float> multiplier{1.0f};
  float currentT = 0;
  float pressPowerMultiplier = 1;
  float boosterSpeedMultiplier = 1;
  bool isMovingDown = false;
  bool isBonusEnabled = false;
  bool beginToCrush = false;
  bool started = false;
  // One routine moves every part: the progress is shared, so it advances once a frame however
  // many parts move.
  platform::RoutineHandle currentMovingRoutine;
  struct StrokeWay {
    platform::Vector3 from;
    platform::Vector3 to;
  };
  std::vector<StrokeWay> strokeWays;              // kept between strokes, so steady play allocates nothing
  const PressVariation* pressSettings = nullptr;  // settings live for the whole run
  platform::Handle<platform::SceneObject> bonusView;
  platform::Handle<BgFlashMaker> bgFlashMaker;

  std::vector<platform::EventToken> partTokens;
  BoosterSubscription boosters;
  BonusSubscription bonuses;
};

}  // namespace Game::Press

#pragma once

#include "core/IncomeFactorEvents.h"
#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/SpeedMultiplierReceiver.h"
#include "progression/TapSource.h"

#include <string_view>
#include <tuple>

namespace platform {
class DataIssues;
class SceneObject;
}  // namespace platform

namespace UI::Boosters {

class BoostmeterSettings;

// The gauge the player fills by tapping the play area: each tap raises a speed factor for the
// press and the smelters between 1 and the settings' maximum, and the factor sinks back to 1 by
// itself. It shows a needle and a percentage, fades in on the first tap and out a while after it
// has emptied. A running speed bonus holds it full and its taps change nothing.
class Boostmeter final : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "Boostmeter";
  // Closer than this to 1 the gauge counts as empty and starts to go.
  static constexpr float IdleTolerance = 0.005f;

  // Every new speed factor, after the press manager was told it.
  platform::Event<float> MultiplierChange;

  // The speed factor, always in [1, MaxSpeedMultiplier]. Setting it clamps it, turns the needle,
  // writes the percentage, tells the press manager and raises MultiplierChange.
  float SpeedMultiplier() const { return speedMultiplier; }
  void SetSpeedMultiplier(float value);
  // The gauge fraction: 0 at factor 1, 1 at the maximum.
  float LinearPercentFromMaxBoost() const;
  // The opacity the gauge is heading for: 1 while it is in use, 0 once it emptied.
  float TargetAlpha() const { return targetAlpha; }
  // A fade-out is waiting out its delay or running.
  bool IsDisappearing() const;
  bool IsBonusEnabled() const { return isBonusEnabled; }

  // One tap on the play area; nothing while a speed bonus runs.
  void OnTap();
  // Only SpeedBoost concerns the gauge: it is held full from the bonus's start to its end.
  void OnBonusStateChange(const Game::IBonus& bonus, bool isEnabled);

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    using C = Boostmeter;
    return std::tuple{Field{"boostmeterSettings", &C::boostmeterSettings, FieldUse::Required},
                      Field{"touchArea", &C::touchArea, FieldUse::Required},
                      Field{"pressManager", &C::pressManager},
                      Field{"bonusView", &C::bonusView},
                      Field{"arrow", &C::arrow, FieldUse::Required},
                      Field{"percentText", &C::percentText, FieldUse::Required}};
  }
  // bonusView, when given, must carry the component that announces bonus states.
  void Validate(platform::DataIssues& issues) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Show();
  void CancelDisappearing();
  void ShowMultiplier();
  platform::Routine RawProgressDecrease();
  platform::Routine DisappearWithDelay();

  const BoostmeterSettings* boostmeterSettings = nullptr;
  platform::Handle<TapSource> touchArea;
  platform::Handle<SpeedMultiplierReceiver> pressManager;
  platform::Handle<platform::SceneObject> bonusView;
  platform::Handle<platform::ui::Image> arrow;
  platform::Handle<platform::ui::Text> percentText;

  platform::RoutineHandle rawProgressDecreaseCoroutine;
  platform::RoutineHandle disappearingWithDelayCoroutine;
  float targetAlpha = 0;
  float speedMultiplier = 1;
  bool isBonusEnabled = false;
  platform::EventToken tapToken;
  Game::BonusSubscription bonus;
};

}  // namespace UI::Boosters

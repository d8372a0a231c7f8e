#pragma once

#include "platform/AnimationCurve.h"
#include "platform/ComponentType.h"
#include "platform/Gradient.h"
#include "platform/data/SettingsAsset.h"

#include <string_view>
#include <tuple>
#include <utility>

namespace platform {
class DataIssues;
}

namespace UI::Boosters {

// How the tap-driven boost meter rises, falls, shows and fades (`settings/BoostmeterSettings.json`).
// Both curves are read at the gauge fraction: 0 at speed factor 1, 1 at MaxSpeedMultiplier.
class BoostmeterSettings : public platform::SettingsAsset {
 public:
  static constexpr std::string_view TypeName = "BoostmeterSettings";

  // The speed factor of a full gauge; 1 is normal speed.
  float MaxSpeedMultiplier() const { return maxSpeedMultiplier; }
  // The factor lost per second.
  const platform::AnimationCurve& PercentDecreasePerSecByPercent() const { return percentDecreasePerSecByPercent; }
  // The rise of one tap, as a share of MaxSpeedMultiplier.
  const platform::AnimationCurve& PercentIncreasePerClickByPercent() const { return percentIncreasePerClickByPercent; }
  // The needle's angle at an empty gauge, in degrees; a full gauge is the same angle mirrored.
  float ArrowMaxOffsetFromCenterInDegrees() const { return arrowMaxOffsetFromCenterInDegrees; }
  // The percentage's colour by gauge fraction.
  const platform::Gradient& ColorChangeOfPercentTextGradient() const { return colorChangeOfPercentTextGradient; }
  // Seconds an idle gauge stays on screen before it fades.
  float DelayBeforeDisappear() const { return delayBeforeDisappear; }
  // Seconds of each fade in and out.
  float AlphaLerpTime() const { return alphaLerpTime; }

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    using S = BoostmeterSettings;
    return std::tuple{
        Field{"MaxSpeedMultiplier", &S::maxSpeedMultiplier, FieldUse::Required},
        Field{"PercentDecreasePerSecByPercent", &S::percentDecreasePerSecByPercent, FieldUse::NonEmpty},
        Field{"PercentIncreasePerClickByPercent", &S::percentIncreasePerClickByPercent, FieldUse::NonEmpty},
        Field{"ArrowMaxOffsetFromCenterInDegrees", &S::arrowMaxOffsetFromCenterInDegrees, FieldUse::Required},
        Field{"ColorChangeOfPercentTextGradient", &S::colorChangeOfPercentTextGradient, FieldUse::Required},
        Field{"DelayBeforeDisappear", &S::delayBeforeDisappear},
        Field{"AlphaLerpTime", &S::alphaLerpTime}};
  }
  // The maximum is finite and above 1, the angle finite, the times finite and not negative, the
  // gradient has a colour.
  void Validate(platform::DataIssues& issues) const;

  // For tests and tools that build settings in code.
  void SetSpeed(float max, platform::AnimationCurve decrease, platform::AnimationCurve increase) {
    maxSpeedMultiplier = max;
    percentDecreasePerSecByPercent = std::move(decrease);
    percentIncreasePerClickByPercent = std::move(increase);
  }
  void SetLook(float arrowOffset, platform::Gradient gradient, float delay, float lerpTime) {
    arrowMaxOffsetFromCenterInDegrees = arrowOffset;
    colorChangeOfPercentTextGradient = std::move(gradient);
    delayBeforeDisappear = delay;
    alphaLerpTime = lerpTime;
  }

 private:
  float maxSpeedMultiplier = 2;
  platform::AnimationCurve percentDecreasePerSecByPercent;
  platform::AnimationCurve percentIncreasePerClickByPercent;
  float arrowMaxOffsetFromCenterInDegrees = 120;
  platform::Gradient colorChangeOfPercentTextGradient;
  float delayBeforeDisappear = 1.5f;
  float alphaLerpTime = 0.3f;
};

}  // namespace UI::Boosters

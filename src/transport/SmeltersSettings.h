#pragma once

#include "platform/AnimationCurve.h"
#include "platform/ComponentType.h"
#include "platform/data/SettingsAsset.h"

#include <string_view>
#include <tuple>

namespace platform {
class DataIssues;
}

namespace Game::Smelters {

// How a smelter's glow comes and goes while it melts (`settings/SmeltersSettings.json`).
class SmeltersSettings : public platform::SettingsAsset {
 public:
  static constexpr std::string_view TypeName = "SmeltersSettings";

  // Seconds the glow takes to come up to the curve's first value when a melt starts.
  float StartGlowTime() const { return startGlowTime; }
  // Seconds it takes to fade out once the bar is dropped.
  float EndGlowTime() const { return endGlowTime; }
  // The shape of one second of the pulsing glow, from alpha 0 to 1.
  const platform::AnimationCurve& GlowCurve() const { return glowCurve; }

  static auto Fields() {
    using platform::Field;
    return std::tuple{Field{"startGlowTime", &SmeltersSettings::startGlowTime},
                      Field{"endGlowTime", &SmeltersSettings::endGlowTime},
                      Field{"glowCurve", &SmeltersSettings::glowCurve}};
  }
  // Fade times are finite and not negative.
  void Validate(platform::DataIssues& issues) const;

  // For tests and tools that build settings in code.
  void SetGlow(float start, float end, platform::AnimationCurve curve) {
    startGlowTime = start;
    endGlowTime = end;
    glowCurve = std::move(curve);
  }

 private:
  float startGlowTime = 0.3f;
  float endGlowTime = 0.5f;
  platform::AnimationCurve glowCurve;
};

}  // namespace Game::Smelters

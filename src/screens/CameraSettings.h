#pragma once

#include "platform/AnimationCurve.h"
#include "platform/ComponentType.h"
#include "platform/data/SettingsAsset.h"

#include <string_view>
#include <tuple>

namespace platform {
class DataIssues;
}

namespace Game::Camera {

// How the camera follows a drag, coasts and snaps (`settings/CameraSettings.json`).
class CameraSettings : public platform::SettingsAsset {
 public:
  static constexpr std::string_view TypeName = "CameraSettings";

  // World units per unit of drag speed per frame.
  float Sensitivity() const { return sensitivity; }
  // Coasting below this speed ends in a snap.
  float MinSpeedSnapThreshold() const { return minSpeedSnapThreshold; }
  // Speed lost per second while coasting.
  float SpeedDecreaseRate() const { return speedDecreaseRate; }
  // Seconds of a snap or a forced move.
  float SnapToScreenTime() const { return snapToScreenTime; }
  const platform::AnimationCurve& SnapToScreenCurve() const { return snapToScreenCurve; }

  static auto Fields() {
    using platform::Field;
    using platform::Range;
    return std::tuple{Field{"sensitivity", &CameraSettings::sensitivity, Range::AtLeast(0)},
                      Field{"minSpeedSnapThreshold", &CameraSettings::minSpeedSnapThreshold, Range::AtLeast(0)},
                      Field{"speedDecreaseRate", &CameraSettings::speedDecreaseRate},
                      Field{"snapToScreenTime", &CameraSettings::snapToScreenTime},
                      Field{"snapToScreenCurve", &CameraSettings::snapToScreenCurve}};
  }
  // Negative rates or times would make the camera coast or snap forever.
  void Validate(platform::DataIssues& issues) const;

 private:
  float sensitivity = 0;
  float minSpeedSnapThreshold = 0;
  float speedDecreaseRate = 0;
  float snapToScreenTime = 0;
  platform::AnimationCurve snapToScreenCurve;
};

}  // namespace Game::Camera

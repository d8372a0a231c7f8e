#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Math.h"

#include <string_view>
#include <tuple>

namespace platform {
class DataIssues;
}

namespace platform::ui {

// Scales its canvas with the screen: a layout made for referenceResolution keeps its proportions
// on any screen. matchWidthOrHeight 0 fits the width, 1 the height, and between the two the scale
// moves evenly in logarithmic steps (so halfway between a wide and a tall screen meets in the
// middle of the two ratios, not their average).
class CanvasScaler final : public Component {
 public:
  static constexpr std::string_view TypeName = "CanvasScaler";
  static auto Fields() {
    return std::tuple{Field{"referenceResolution", &CanvasScaler::referenceResolution},
                      Field{"matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight}};
  }
  void Validate(DataIssues& issues) const;

  Vector2 ReferenceResolution() const { return referenceResolution; }
  void SetReferenceResolution(Vector2 value) { referenceResolution = value; }
  float MatchWidthOrHeight() const { return matchWidthOrHeight; }
  void SetMatchWidthOrHeight(float value);  // clamped to [0, 1]

  // Screen points per canvas unit for a screen of this many points.
  float ScaleFor(Vector2 screen) const;

 private:
  Vector2 referenceResolution{540, 960};
  float matchWidthOrHeight = 0;
};

}  // namespace platform::ui

/*
 * Turns a screen size into one canvas scale by blending the width and height ratios as logarithms,
 * after checking the settings.
 */
#include "platform/ui/CanvasScaler.h"

#include "platform/data/DataIssues.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

void CanvasScaler::Validate(DataIssues& issues) const {
  // Negated comparisons so that NaN is reported too.
  if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0))
    issues.Add("referenceResolution", "both sides must be greater than 0");
  if (!(matchWidthOrHeight >= 0 && matchWidthOrHeight <= 1)) issues.Add("matchWidthOrHeight", "must lie in 0..1");
}

void CanvasScaler::SetMatchWidthOrHeight(float value) {
  matchWidthOrHeight = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

float CanvasScaler::ScaleFor(Vector2 screen) const {
  if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) || !(screen.x > 0) || !(screen.y > 0)) return 1;
  const float logWidth = std::log2(screen.x / referenceResolution.x);
  const float logHeight = std::log2(screen.y / referenceResolution.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // For 540x960 on a 1080x960 screen the logs are 1 and 0; match 0.5 gives 2^0.5, about 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace platform::ui

/*
 * Checks the boost meter's tuning values and reports each unusable one under its field name,
 * without stopping at the first.
 */
#include "progression/BoostmeterSettings.h"

#include "platform/data/DataIssues.h"

#include <fmt/format.h>

#include <cmath>

namespace UI::Boosters {

void BoostmeterSettings::Validate(platform::DataIssues& issues) const {
  // The gauge fraction divides by MaxSpeedMultiplier - 1.
  if (!(std::isfinite(maxSpeedMultiplier) && maxSpeedMultiplier > 1))
    issues.Add("MaxSpeedMultiplier", fmt::format("a finite factor above 1, got {}", maxSpeedMultiplier));
  // Zero and negative angles pass. The needle's rotation is computed from this value: with 120, a
  // gauge fraction of 0.25 gives 120 - 60 = 60 degrees.
  if (!std::isfinite(arrowMaxOffsetFromCenterInDegrees))
    issues.Add("ArrowMaxOffsetFromCenterInDegrees",
               fmt::format("a finite angle in degrees, got {}", arrowMaxOffsetFromCenterInDegrees));
  // The finiteness test is needed because positive infinity would pass the comparison with 0.
  if (!(std::isfinite(delayBeforeDisappear) && delayBeforeDisappear >= 0))
    issues.Add("DelayBeforeDisappear", fmt::format("seconds, 0 or more, got {}", delayBeforeDisappear));
  if (!(std::isfinite(alphaLerpTime) && alphaLerpTime >= 0))
    issues.Add("AlphaLerpTime", fmt::format("seconds, 0 or more, got {}", alphaLerpTime));
  if (colorChangeOfPercentTextGradient.ColorKeys().empty())
    issues.Add("ColorChangeOfPercentTextGradient", "needs at least one colour key");
}

}  // namespace UI::Boosters

/*
 * Checks a part's scale limits: the max must be above 0, which also rules out NaN, and the min may
 * equal it but not exceed it.
 */
#include "press/ScalablePressPart.h"

#include "platform/data/DataIssues.h"

#include <fmt/format.h>

namespace Game::Press {

void ScalablePressPart::Validate(platform::DataIssues& issues) const {
  if (!(max.XScale() > 0)) issues.Add("max/xScale", fmt::format("must be above 0, got {}", max.XScale()));
  if (min.XScale() > max.XScale())
    issues.Add("min/xScale", fmt::format("{} lies above max/xScale {}", min.XScale(), max.XScale()));
}

}  // namespace Game::Press

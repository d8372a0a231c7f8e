/*
 * Checks both glow fade times and reports each bad one under its own field name.
 */
#include "transport/SmeltersSettings.h"

#include "platform/data/DataIssues.h"

#include <fmt/format.h>

#include <cmath>

namespace Game::Smelters {

void SmeltersSettings::Validate(platform::DataIssues& issues) const {
  // Negating the whole test also catches NaN, which a plain startGlowTime < 0 would let through.
  if (!(std::isfinite(startGlowTime) && startGlowTime >= 0))
    issues.Add("startGlowTime", fmt::format("seconds, 0 or more, got {}", startGlowTime));
  if (!(std::isfinite(endGlowTime) && endGlowTime >= 0))
    issues.Add("endGlowTime", fmt::format("seconds, 0 or more, got {}", endGlowTime));
}

}  // namespace Game::Smelters

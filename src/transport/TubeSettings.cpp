/*
 * Reports a buffer size below one and any speed not above zero, NaN included, as data issues.
 */
#include "transport/TubeSettings.h"

namespace Game::Tube {

void TubeSettings::Validate(platform::DataIssues& issues) const {
  if (bufferSize < 1) issues.Add("bufferSize", "a buffer must hold at least one piece");
  if (!(piecesSpeedInTube > 0)) issues.Add("piecesSpeedInTube", "pieces need a positive speed in the tubes");
}

}  // namespace Game::Tube

/*
 * Checks the designer's piece values and adds an issue for each bad one, so a single pass can
 * report several.
 */
#include "pieces/PieceSettings.h"

#include "platform/data/DataIssues.h"

#include <fmt/format.h>

#include <cmath>

namespace Game::Pieces {

void PieceSettings::Validate(platform::DataIssues& issues) const {
  // With no type in the window nothing would ever spawn.
  if (maxPieceTypesSpawn < 1)
    issues.Add("maxPieceTypesSpawn", fmt::format("at least 1 ore type must spawn, got {}", maxPieceTypesSpawn));
  // Written as a negated range test so that NaN, which fails both comparisons, is reported too.
  if (!(pieceBreakThreshold >= 0 && pieceBreakThreshold <= 1))
    issues.Add("pieceBreakThreshold", fmt::format("a fraction from 0 to 1, got {}", pieceBreakThreshold));
  if (!std::isfinite(onPieceCreateForce.x) || !std::isfinite(onPieceCreateForce.y))
    issues.Add("onPieceCreateForce", "must be finite numbers");
}

}  // namespace Game::Pieces

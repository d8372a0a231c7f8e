/*
 * Answers what a level costs and pays from a sorted table of rows, and can build that table from a
 * start value and a growth rule. Lookups go through GetLevel, with GetCurrentLevel keeping the
 * last result in a mutable cache that SetLevels clears. The search and the interpolation both rely
 * on strictly ascending level numbers, which Validate reports on but SetLevels does not enforce.
 */
#include "progression/LevelsSettings.h"

#include "core/GameData.h"
#include "platform/data/DataIssues.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Game {
namespace {

using ::UI::ListItems::DeltaType;

// The factor applied to the start value after a number of steps. With delta 0.5, three additive
// steps give 1 + 0.5 * 3 = 2.5; with delta 2, three multiplicative steps give 8. Zero steps give 1
// in both modes.
float Growth(float delta, DeltaType type, int steps) {
  return type == DeltaType::Additive ? 1 + delta * static_cast<float>(steps)
                                     : std::pow(delta, static_cast<float>(steps));
}

bool Sound(float value) { return std::isfinite(value) && value >= 0; }

}  // namespace

// The reference points into the cache, so a later lookup or SetLevels can change or end it; copy
// the row to keep it. Past the table's end the clamped row's number differs from the player's
// level, so the lookup runs on each call.
const Level& LevelsSettings::GetCurrentLevel() const {
  const int level = GameData::CurrentLevel();
  if (!currentLevel || currentLevel->LevelNumber() != level) currentLevel = GetLevel(level);
  return *currentLevel;
}

Level LevelsSettings::GetLevel(int level) const {
  if (levels.empty()) return {};
  // Clamping guarantees that the search finds a row. A level equal to the first row returns as an
  // exact match, so upper - 1 below exists whenever it is reached.
  level = std::clamp(level, levels.front().LevelNumber(), levels.back().LevelNumber());
  // The first row at or above the level; the one before it is the last row below.
  const auto upper = std::lower_bound(levels.begin(), levels.end(), level,
                                      [](const Level& row, int l) { return row.LevelNumber() < l; });
  if (upper->LevelNumber() == level) return *upper;
  const Level& lower = *(upper - 1);
  // For level 2 between rows 1 and 5, t is 1/4, so amounts of 100 and 300 give 150. Strictly
  // ascending rows keep the divisor above zero.
  const float t =
      static_cast<float>(level - lower.LevelNumber()) / static_cast<float>(upper->LevelNumber() - lower.LevelNumber());
  const auto lerp = [t](float a, float b) { return a + (b - a) * t; };
  return {level, lerp(lower.EarnedMoneyToUnclock(), upper->EarnedMoneyToUnclock()),
          lerp(lower.RewardedMoney(), upper->RewardedMoney())};
}

std::vector<Level> LevelsSettings::GenerateTable() const {
  std::vector<Level> rows;
  for (int i = 1; i <= maxLevel; ++i) {
    // Level 1 takes zero steps and so gets the plain defaults. With a default of 100 and a
    // multiplicative delta of 1.5, level 3 gets 225. A maxLevel below 1 gives an empty table.
    const int p = i - 1;
    rows.emplace_back(i, defaultMoneyToUnlock * Growth(deltaMoneyToUnlock, moneyToUnlockDeltaType, p),
                      defaultRewardedMoney * Growth(deltaRewardedMoney, rewardedMoneyDeltaType, p));
  }
  return rows;
}

void LevelsSettings::GenerateSettings() { SetLevels(GenerateTable()); }

void LevelsSettings::SetLevels(std::vector<Level> value) {
  levels = std::move(value);
  // The cache is matched by level number alone, so without this reset a row of the old table would
  // still be returned.
  currentLevel.reset();
}

// Collects every problem instead of stopping at the first. The generator's deltas only have to be
// finite here, so negative ones pass.
void LevelsSettings::Validate(platform::DataIssues& issues) const {
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const Level& row = levels[i];
    if (i > 0 && row.LevelNumber() <= levels[i - 1].LevelNumber())
      issues.Add(fmt::format("levels/{}/levelNumber", i),
                 fmt::format("levels must rise: {} follows {}", row.LevelNumber(), levels[i - 1].LevelNumber()));
    if (!Sound(row.EarnedMoneyToUnclock()))
      issues.Add(fmt::format("levels/{}/earnedMoneyToUnclock", i),
                 fmt::format("must be a number of 0 or more, got {}", row.EarnedMoneyToUnclock()));
    if (!Sound(row.RewardedMoney()))
      issues.Add(fmt::format("levels/{}/rewardedMoney", i),
                 fmt::format("must be a number of 0 or more, got {}", row.RewardedMoney()));
  }
  if (maxLevel < 0) issues.Add("maxLevel", fmt::format("must not be negative, got {}", maxLevel));
  for (const auto& [name, value] :
       {std::pair{"defaultMoneyToUnlock", defaultMoneyToUnlock}, std::pair{"deltaMoneyToUnlock", deltaMoneyToUnlock},
        std::pair{"defaultRewardedMoney", defaultRewardedMoney}, std::pair{"deltaRewardedMoney", deltaRewardedMoney}})
    if (!std::isfinite(value)) issues.Add(name, fmt::format("must be a finite number, got {}", value));
}

}  // namespace Game

#pragma once

#include "platform/ComponentType.h"
#include "platform/data/SettingsAsset.h"
#include "progression/DeltaType.h"
#include "progression/Level.h"

#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

namespace platform {
class DataIssues;
}

namespace Game {

// The levels table (`settings/LevelsSettings.json`): one row per level the designer wrote or
// generated, in ascending order, and the inputs of the generator that writes them. Levels between
// two rows are interpolated; levels beyond the last row use the last row.
class LevelsSettings : public platform::SettingsAsset {
 public:
  static constexpr std::string_view TypeName = "LevelsSettings";

  const std::vector<Level>& Levels() const { return levels; }

  // The row of the player's current level; the last answer is cached until the level changes.
  const Level& GetCurrentLevel() const;
  // The row for any level: clamped to the table, interpolated between the rows around it.
  Level GetLevel(int level) const;

  // Designer action: rewrites the table from the generator inputs, levels 1 to maxLevel.
  void GenerateSettings();
  // The table the generator inputs give, levels 1 to maxLevel.
  std::vector<Level> GenerateTable() const;

  void SetLevels(std::vector<Level> value);

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    using platform::Range;
    using S = LevelsSettings;
    return std::tuple{Field{"maxLevel", &S::maxLevel},
                      Field{"defaultMoneyToUnlock", &S::defaultMoneyToUnlock, Range::AtLeast(0)},
                      Field{"deltaMoneyToUnlock", &S::deltaMoneyToUnlock},
                      Field{"moneyToUnlockDeltaType", &S::moneyToUnlockDeltaType},
                      Field{"defaultRewardedMoney", &S::defaultRewardedMoney, Range::AtLeast(0)},
                      Field{"deltaRewardedMoney", &S::deltaRewardedMoney},
                      Field{"rewardedMoneyDeltaType", &S::rewardedMoneyDeltaType},
                      Field{"levels", &S::levels, FieldUse::Required | FieldUse::NonEmpty}};
  }
  // At least one row, levels strictly ascending, every amount finite and not negative.
  void Validate(platform::DataIssues& issues) const;

  int maxLevel = 0;
  float defaultMoneyToUnlock = 0;
  float deltaMoneyToUnlock = 0;
  ::UI::ListItems::DeltaType moneyToUnlockDeltaType = ::UI::ListItems::DeltaType::Multiplicative;
  float defaultRewardedMoney = 0;
  float deltaRewardedMoney = 0;
  ::UI::ListItems::DeltaType rewardedMoneyDeltaType = ::UI::ListItems::DeltaType::Multiplicative;

 private:
  std::vector<Level> levels;
  mutable std::optional<Level> currentLevel;  // the cache of the last lookup, never stored
};

}  // namespace Game

#pragma once

#include "platform/ComponentType.h"

#include <string_view>
#include <tuple>

namespace Game {

// One row of the levels table: the experience a level needs before the player may rise, and the
// money offered when the player does.
class Level {
 public:
  static constexpr std::string_view TypeName = "Level";

  Level() = default;
  Level(int levelNumber, float earnedMoneyToUnclock, float rewardedMoney)
      : levelNumber(levelNumber), earnedMoneyToUnclock(earnedMoneyToUnclock), rewardedMoney(rewardedMoney) {}

  int LevelNumber() const { return levelNumber; }
  float EarnedMoneyToUnclock() const { return earnedMoneyToUnclock; }
  float RewardedMoney() const { return rewardedMoney; }

  bool operator==(const Level&) const = default;

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    using platform::Range;
    return std::tuple{Field{"levelNumber", &Level::levelNumber, FieldUse::Required, Range::AtLeast(0)},
                      Field{"earnedMoneyToUnclock", &Level::earnedMoneyToUnclock, FieldUse::Required},
                      Field{"rewardedMoney", &Level::rewardedMoney, FieldUse::Required}};
  }

 private:
  int levelNumber = 0;
  float earnedMoneyToUnclock = 0;
  float rewardedMoney = 0;
};

}  // namespace Game

#pragma once

#include "core/BonusType.h"
#include "core/IncomeFactorEvents.h"
#include "platform/ComponentType.h"
#include "platform/Math.h"

#include <string>
#include <string_view>
#include <tuple>

namespace Game {

// One pop-up bonus as the designer wrote it: how likely each roll offers it, how long it runs
// taken plainly or after a video, the tint of its offer button, the dialog's text and its factors.
// Only the factors of its own type act; the others stay 1.
class Bonus final : public IBonus {
 public:
  static constexpr std::string_view TypeName = "Bonus";

  float AppearProbability() const { return appearProbability; }
  float BonusDuration() const { return bonusDuration; }
  float BonusRewardedDuration() const { return bonusRewardedDuration; }
  platform::Color BonusButtonColor() const { return bonusButtonColor; }
  const std::string& BonusText() const { return bonusText; }
  Game::BonusType BonusType() const { return bonusType; }
  float PressPowerMultiplier() const { return pressPowerMultiplier; }
  float SpawnAmountMultiplier() const { return spawnAmountMultiplier; }
  float MoneyMultiplier() const { return moneyMultiplier; }
  // The label of the entry: the type's name with spaces ("Speed Boost").
  std::string Name() const;

  Game::BonusType GetBonusType() const override { return bonusType; }
  float GetMoneyMultiplier() const override { return moneyMultiplier; }
  float GetSpawnAmountMultiplier() const override { return spawnAmountMultiplier; }
  float GetPressPowerMultiplier() const override { return pressPowerMultiplier; }

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    using B = Bonus;
    return std::tuple{Field{"appearProbability", &B::appearProbability, FieldUse::Required},
                      Field{"bonusDuration", &B::bonusDuration, FieldUse::Required},
                      Field{"bonusRewardedDuration", &B::bonusRewardedDuration, FieldUse::Required},
                      Field{"bonusButtonColor", &B::bonusButtonColor},
                      Field{"bonusText", &B::bonusText},
                      Field{"bonusType", &B::bonusType, FieldUse::Required},
                      Field{"pressPowerMultiplier", &B::pressPowerMultiplier},
                      Field{"spawnAmountMultiplier", &B::spawnAmountMultiplier},
                      Field{"moneyMultiplier", &B::moneyMultiplier}};
  }

  float appearProbability = 0;
  float bonusDuration = 30;
  float bonusRewardedDuration = 120;
  platform::Color bonusButtonColor{1, 1, 1, 1};
  std::string bonusText;
  Game::BonusType bonusType = Game::BonusType::SpeedBoost;
  float pressPowerMultiplier = 1;
  float spawnAmountMultiplier = 1;
  float moneyMultiplier = 1;
};

}  // namespace Game

#pragma once

// Stand-ins for the announcers of boosters and bonuses, for tests of the machines that listen.

#include "core/IncomeFactorEvents.h"
#include "platform/Component.h"
#include "platform/data/SettingsAsset.h"

#include <string_view>
#include <tuple>

namespace testing_support {

// A settings asset that announces booster multipliers when the test raises `event`.
class FakeBoosters : public platform::SettingsAsset, public Game::IBoosterMultiplierSource {
 public:
  static constexpr std::string_view TypeName = "TestBoosters";
  static auto Fields() { return std::tuple{}; }
  Game::ChangeBoosterTypeMutiplierEvent& ChangeBoosterTypeMutiplier() override { return event; }
  Game::ChangeBoosterTypeMutiplierEvent event;
};

// A component that announces bonus states when the test raises `event`.
class FakeBonusView : public platform::Component, public Game::IBonusStateSource {
 public:
  static constexpr std::string_view TypeName = "TestBonusView";
  Game::BonusStateChangeEvent& BonusStateChange() override { return event; }
  Game::BonusStateChangeEvent event;
};

// One bonus; a single factor stands for whichever multiplier its type uses.
struct FakeBonus : Game::IBonus {
  FakeBonus(Game::BonusType type, float multiplier) : type(type), multiplier(multiplier) {}
  Game::BonusType GetBonusType() const override { return type; }
  float GetMoneyMultiplier() const override { return multiplier; }
  float GetSpawnAmountMultiplier() const override { return multiplier; }
  float GetPressPowerMultiplier() const override { return multiplier; }
  Game::BonusType type;
  float multiplier;
};

}  // namespace testing_support

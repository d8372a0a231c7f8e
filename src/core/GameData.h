#pragma once

#include "core/MoneyType.h"
#include "platform/Event.h"
#include "platform/Math.h"

#include <string_view>

// The player's progress: the two balances, the experience towards the next level, the level and
// every upgrade level, all kept in the engine's key-value store so they survive a restart without
// a save step. A static facade: the state behind it belongs to the current engine.
//
// Amounts are float at the surface, but balances and experience are held and stored in double
// precision: a float balance of a few million would swallow every small credit.
class GameData {
 public:
  GameData() = delete;

  static constexpr std::string_view CurrentLevelKey = "CurrentLevel";
  static constexpr std::string_view CurrentLevelXpKey = "CurrentLevelXp";

  using MoneyChangeEvent = platform::Event<float /*newBalance*/, MoneyType>;
  using MoneyChangeWithAnimationEvent = platform::Event<platform::Vector3 /*position*/, bool /*worldPos*/,
                                                        float /*cost*/, float /*initialScale*/, MoneyType>;
  using LevelChangedEvent = platform::Event<int /*level*/>;

  // A balance was set.
  static MoneyChangeEvent& MoneyChange();
  // An income is to be shown flying to the money display, which credits it on arrival.
  static MoneyChangeWithAnimationEvent& MoneyChangeWithAnimation();
  // The player level was set; carries the new level.
  static LevelChangedEvent& LevelChanged();

  // The first money operation loads both balances; later reads come from the cache. Throws
  // std::out_of_range ("moneyType") for a value outside the enumeration.
  static float GetMoney(MoneyType moneyType);
  static double GetMoneyPrecise(MoneyType moneyType);

  // Writes the balance through to the store, then raises MoneyChange. A rise of Money with
  // increaseXP adds the rise to the experience. Throws std::out_of_range ("moneyType") before
  // anything is written; a NaN or infinite value is refused with an error line and changes nothing.
  static void SetMoney(float value, MoneyType moneyType, bool increaseXP = true);
  static void SetMoneyPrecise(double value, MoneyType moneyType, bool increaseXP = true);
  // Adds value (negative: a payment) to the balance, in double precision.
  static void IncreaseMoney(float value, MoneyType moneyType, bool increaseXP = true);
  // Changes no balance: only raises MoneyChangeWithAnimation for whoever shows and credits it.
  static void IncreaseMoney(float value, MoneyType moneyType, platform::Vector3 position, float scale,
                            bool worldPos = true);

  // Never cached: every read goes to the store.
  static float CurrentLevelXp();
  static double CurrentLevelXpPrecise();
  static int CurrentLevel();

  static int GetUpgradeLevel(std::string_view type);
  static void SetUpgradeLevel(std::string_view type, int level);
  static void IncreaseUpgradeLevel(std::string_view type);

  // The level changes first (LevelChanged sees the old experience), then the experience is cleared.
  static void IncreaseLevel();
  static void SetLevel(int level);

 private:
  static void SetCurrentLevelXp(double value);
  static void SetCurrentLevel(int value);
};

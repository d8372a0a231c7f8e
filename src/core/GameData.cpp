/*
 * Keeps the player's balances, experience and levels on top of the current engine's key-value
 * store. The two balances are read once into a per-engine cache and written through on each
 * change, while experience and levels go to the store on each access. Setting a balance may first
 * add experience, then updates store and cache, and raises its event last. The positional
 * IncreaseMoney stands apart: it only raises an event and leaves the crediting to a listener.
 */
#include "core/GameData.h"

#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"

#include <cmath>
#include <stdexcept>

namespace {

// Lives in the engine, so every fresh engine (and store) starts with an empty cache.
struct GameDataState {
  // One flag for both balances: they are loaded together, whichever type is asked for first.
  bool isInitialized = false;
  double money = 0;
  double moneyGem = 0;
  GameData::MoneyChangeEvent moneyChange;
  GameData::MoneyChangeWithAnimationEvent moneyChangeWithAnimation;
  GameData::LevelChangedEvent levelChanged;
};

// Turns a missing engine into a logic_error that names GameData, instead of a null dereference in
// whichever accessor was called.
platform::Engine& CurrentEngine() {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) throw std::logic_error("GameData used with no engine running");
  return *engine;
}

GameDataState& State() { return CurrentEngine().State<GameDataState>(); }
platform::KeyValueStore& Store() { return CurrentEngine().Store(); }

// The cached balance of a type; loads both balances on first use.
double& Balance(MoneyType moneyType) {
  GameDataState& state = State();
  if (!state.isInitialized) {
    const platform::KeyValueStore& store = Store();
    state.money = store.GetFloat(MoneyTypeName(MoneyType::Money), 0);
    state.moneyGem = store.GetFloat(MoneyTypeName(MoneyType::Gem), 0);
    state.isInitialized = true;
  }
  switch (moneyType) {
    case MoneyType::Money:
      return state.money;
    case MoneyType::Gem:
      return state.moneyGem;
  }
  // Reached by a value cast from outside the handled types. The balances are loaded by then, but
  // nothing has been written.
  throw std::out_of_range("moneyType: not a MoneyType (" + std::to_string(static_cast<int>(moneyType)) + ")");
}

}  // namespace

GameData::MoneyChangeEvent& GameData::MoneyChange() { return State().moneyChange; }
GameData::MoneyChangeWithAnimationEvent& GameData::MoneyChangeWithAnimation() {
  return State().moneyChangeWithAnimation;
}
GameData::LevelChangedEvent& GameData::LevelChanged() { return State().levelChanged; }

float GameData::GetMoney(MoneyType moneyType) { return static_cast<float>(Balance(moneyType)); }
double GameData::GetMoneyPrecise(MoneyType moneyType) { return Balance(moneyType); }

void GameData::SetMoney(float value, MoneyType moneyType, bool increaseXP) {
  SetMoneyPrecise(value, moneyType, increaseXP);
}

void GameData::SetMoneyPrecise(double value, MoneyType moneyType, bool increaseXP) {
  // Reading the balance rejects a bogus type before anything is written: such a type has no key.
  double& balance = Balance(moneyType);
  const double old = balance;
  if (!std::isfinite(value)) {
    // The store would refuse it anyway; stopping here keeps cache, experience and store in step.
    platform::Log::Error("GameData: refused to set the {} balance to {}: not a finite number", MoneyTypeName(moneyType),
                         value);
    return;
  }
  // Only a rise counts: going from 100 to 150 with 20 experience stores 70, while a payment or a
  // Gem credit leaves the experience alone. This runs before the event below, so its handlers
  // already see the new experience.
  if (value > old && moneyType == MoneyType::Money && increaseXP)
    SetCurrentLevelXp(value - old + CurrentLevelXpPrecise());
  Store().SetFloat(MoneyTypeName(moneyType), value);
  balance = value;
  // Raised after both store and cache hold the new value, so a handler that reads the balance back
  // gets the same amount it was passed. It is raised even when the value equals the old one.
  State().moneyChange.Raise(static_cast<float>(value), moneyType);
}

void GameData::IncreaseMoney(float value, MoneyType moneyType, bool increaseXP) {
  // The sum is formed in double: in float, 16777216 + 1 would give 16777216 again and the credit
  // would vanish.
  SetMoneyPrecise(GetMoneyPrecise(moneyType) + static_cast<double>(value), moneyType, increaseXP);
}

void GameData::IncreaseMoney(float value, MoneyType moneyType, platform::Vector3 position, float scale, bool worldPos) {
  State().moneyChangeWithAnimation.Raise(position, worldPos, value, scale, moneyType);
}

float GameData::CurrentLevelXp() { return static_cast<float>(CurrentLevelXpPrecise()); }
double GameData::CurrentLevelXpPrecise() { return Store().GetFloat(CurrentLevelXpKey, 0); }
void GameData::SetCurrentLevelXp(double value) { Store().SetFloat(CurrentLevelXpKey, value); }

int GameData::CurrentLevel() { return Store().GetInt(CurrentLevelKey, 1); }
// Leaves the experience untouched, so the public callers clear it themselves afterwards.
void GameData::SetCurrentLevel(int value) {
  Store().SetInt(CurrentLevelKey, value);
  State().levelChanged.Raise(value);
}

int GameData::GetUpgradeLevel(std::string_view type) { return Store().GetInt(type, 0); }
// The type is used as the store key unchanged, so it must differ from the level, experience and
// balance keys.
void GameData::SetUpgradeLevel(std::string_view type, int level) { Store().SetInt(type, level); }
void GameData::IncreaseUpgradeLevel(std::string_view type) { SetUpgradeLevel(type, GetUpgradeLevel(type) + 1); }

void GameData::IncreaseLevel() {
  SetCurrentLevel(CurrentLevel() + 1);
  SetCurrentLevelXp(0);
}

void GameData::SetLevel(int level) {
  SetCurrentLevel(level);
  SetCurrentLevelXp(0);
}

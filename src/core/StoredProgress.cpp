/*
 * Checks the stored progress for damaged values and only reads the store. FindImpossibleValues
 * applies CheckCount to the level and CheckAmount to the experience and both balances, and each
 * check adds at most one entry to the shared list. A missing key is passed over, so a new player's
 * empty store gives an empty list.
 */
#include "core/StoredProgress.h"

#include "core/GameData.h"
#include "core/MoneyType.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"

#include <fmt/format.h>

#include <cmath>
#include <string_view>
#include <variant>

namespace Game {
namespace {

using Value = platform::StoreBackend::Value;

std::string Shown(const Value& value) {
  if (const auto* integer = std::get_if<std::int64_t>(&value)) return std::to_string(*integer);
  if (const auto* real = std::get_if<double>(&value)) return fmt::format("{}", *real);
  // std::get throws on anything but a string, so both number types must be ruled out first.
  return "the text \"" + platform::Log::Printable(std::get<std::string>(value), 40) + "\"";
}

// A balance or experience: a number, and a finite one.
void CheckAmount(const platform::KeyValueStore& store, std::string_view key, std::vector<ImpossibleValue>& out) {
  const Value* value = store.Find(key);
  if (!value) return;
  // An integer needs no further test, being finite by nature; a real can still be inf or NaN.
  if (std::holds_alternative<std::string>(*value)) {
    out.push_back({std::string(key), fmt::format("holds {} where a number belongs", Shown(*value))});
  } else if (const auto* real = std::get_if<double>(value); real && !std::isfinite(*real)) {
    out.push_back({std::string(key), fmt::format("holds {}, which is not a finite number", Shown(*value))});
  }
}

// A whole number of at least `least`.
void CheckCount(const platform::KeyValueStore& store, std::string_view key, std::int64_t least,
                std::vector<ImpossibleValue>& out) {
  const Value* value = store.Find(key);
  if (!value) return;
  const auto* integer = std::get_if<std::int64_t>(value);
  // A real is refused even when it has no fraction, so 3.0 is reported here.
  if (!integer) {
    out.push_back({std::string(key), fmt::format("holds {} where a whole number belongs", Shown(*value))});
  } else if (*integer < least) {
    out.push_back({std::string(key), fmt::format("holds {}, below its least value {}", *integer, least)});
  }
}

}  // namespace

std::vector<ImpossibleValue> FindImpossibleValues(const platform::KeyValueStore& store) {
  std::vector<ImpossibleValue> found;
  // The list is not sorted afterwards: the order of these calls is the key order promised to
  // callers.
  CheckCount(store, GameData::CurrentLevelKey, 1, found);
  CheckAmount(store, GameData::CurrentLevelXpKey, found);
  CheckAmount(store, MoneyTypeName(MoneyType::Gem), found);
  CheckAmount(store, MoneyTypeName(MoneyType::Money), found);
  return found;
}

}  // namespace Game

/*
 * Searches saved progress for values that cannot be right and reports each with a reason, leaving
 * the store as it is. FindImpossibleValues checks the fixed keys for level, experience and money,
 * then the stored keys that IsUpgradeLevelKey accepts. CheckAmount and CheckCount append to one
 * shared list and pass over a key that is absent, so an empty store gives no findings.
 */
#include "progression/StoredProgress.h"

#include "core/GameData.h"
#include "core/MoneyType.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "progression/PressUpgradeType.h"
#include "progression/SmelterUpgradeType.h"
#include "progression/UpgradeType.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>
#include <variant>

namespace Game {
namespace {

using Value = platform::StoreBackend::Value;

std::string Shown(const Value& value) {
  if (const auto* integer = std::get_if<std::int64_t>(&value)) return std::to_string(*integer);
  if (const auto* real = std::get_if<double>(&value)) return fmt::format("{}", *real);
  // Reached only when the value is neither an integer nor a real, so it must hold text; std::get
  // would throw for another kind.
  return "the text \"" + platform::Log::Printable(std::get<std::string>(value), 40) + "\"";
}

// A balance or experience: a number, and a finite one.
void CheckAmount(const platform::KeyValueStore& store, std::string_view key, std::vector<ImpossibleValue>& out) {
  const Value* value = store.Find(key);
  if (!value) return;
  // An integer passes both tests, as it is always finite. The sign is not tested, so a negative
  // amount is not reported.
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
  // The stored kind decides, not the numeric value: a real 3.0 is reported although it is whole.
  const auto* integer = std::get_if<std::int64_t>(value);
  if (!integer) {
    out.push_back({std::string(key), fmt::format("holds {} where a whole number belongs", Shown(*value))});
  } else if (*integer < least) {
    // A player level stored as 0 gives "holds 0, below its least value 1".
    out.push_back({std::string(key), fmt::format("holds {}, below its least value {}", *integer, least)});
  }
}

template <typename E>
bool NamesMember(std::string_view key) {
  return platform::EnumFromName<E>(key).has_value();
}

// "<prefix><digits>", the digits a storage index the designer data may give.
bool IsIndexed(std::string_view key, std::string_view prefix) {
  // The bare prefix is refused here because all_of is true for an empty rest. "piecesUpgrades12"
  // leaves "12" and passes.
  if (!key.starts_with(prefix) || key.size() == prefix.size()) return false;
  key.remove_prefix(prefix.size());
  // The cast matters: isdigit is undefined for a negative char, which a damaged key may contain.
  return std::ranges::all_of(key, [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

bool IsUpgradeLevelKey(std::string_view key) {
  // Both prefixes have to be listed, since the match is made from the start of the key and
  // "rarePiecesUpgrades0" does not begin with "piecesUpgrades".
  return NamesMember<UI::ListItems::UpgradeType>(key) ||
         NamesMember<UI::ListItems::Upgrades::Piece::Press::PressUpgradeType>(key) ||
         NamesMember<UI::ListItems::Upgrades::Piece::Smelter::SmelterUpgradeType>(key) ||
         IsIndexed(key, "piecesUpgrades") || IsIndexed(key, "rarePiecesUpgrades");
}

std::vector<ImpossibleValue> FindImpossibleValues(const platform::KeyValueStore& store) {
  std::vector<ImpossibleValue> found;
  // The player's level starts at 1, while an upgrade level may be 0, meaning not bought yet.
  CheckCount(store, GameData::CurrentLevelKey, 1, found);
  CheckAmount(store, GameData::CurrentLevelXpKey, found);
  CheckAmount(store, MoneyTypeName(MoneyType::Gem), found);
  CheckAmount(store, MoneyTypeName(MoneyType::Money), found);
  // A level above a table's end is not damage: a newer table may be shorter, and the game reads
  // it as the last row.
  for (const std::string& key : store.Keys())
    if (IsUpgradeLevelKey(key)) CheckCount(store, key, 0, found);
  // The fixed keys went in ahead of the upgrade keys, so the whole list has to be sorted once at
  // the end.
  std::ranges::sort(found, {}, &ImpossibleValue::key);
  return found;
}

}  // namespace Game

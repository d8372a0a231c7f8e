/*
 * Holds named reader functions in a vector and calls them on demand; no value is cached. Add keeps
 * names unique, which lets Read stop at the first match, and the vector's order is that of first
 * registration.
 */
#include "app/RunStats.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace app {

void RunStats::Add(std::string name, Reader reader) {
  auto it = std::find_if(counters.begin(), counters.end(), [&](const Counter& c) { return c.name == name; });
  if (it != counters.end()) {
    it->reader = std::move(reader);
    return;
  }
  counters.push_back({std::move(name), std::move(reader)});
}

bool RunStats::Has(std::string_view name) const {
  return std::any_of(counters.begin(), counters.end(), [&](const Counter& c) { return c.name == name; });
}

std::optional<RunStats::Value> RunStats::Read(std::string_view name) const {
  for (const Counter& c : counters)
    if (c.name == name) return c.reader();
  return std::nullopt;
}

std::vector<RunStats::Entry> RunStats::Snapshot() const {
  std::vector<Entry> entries;
  entries.reserve(counters.size());
  for (const Counter& c : counters) entries.push_back({c.name, c.reader()});
  return entries;
}

nlohmann::ordered_json RunStats::ToJson() const {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const Counter& c : counters) {
    // Stores the alternative's own type, so an unsigned seed stays unsigned in the JSON.
    std::visit([&](auto v) { object[c.name] = v; }, c.reader());
  }
  return object;
}

// Whole numbers beyond 2^53 may be rounded here.
double RunStats::AsDouble(const Value& value) {
  return std::visit([](auto v) { return static_cast<double>(v); }, value);
}

}  // namespace app

#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace app {

// The named counters of one run, written by --stats-json and shown in the summary. Each counter
// is a reader, asked for its value whenever a snapshot is taken, so a subsystem that counts
// something adds one line where the counters are registered and nothing else changes.
class RunStats {
 public:
  // Whole counts stay whole in the JSON; the seed needs all 64 unsigned bits.
  using Value = std::variant<std::int64_t, std::uint64_t, double>;
  using Reader = std::function<Value()>;
  struct Entry {
    std::string name;
    Value value;
  };

  // A name added twice keeps its first place and takes the new reader.
  void Add(std::string name, Reader reader);
  bool Has(std::string_view name) const;
  // Nothing for an unknown name.
  std::optional<Value> Read(std::string_view name) const;
  // Every counter, in the order they were first added.
  std::vector<Entry> Snapshot() const;
  nlohmann::ordered_json ToJson() const;  // keys in the order of Snapshot

  static double AsDouble(const Value& value);

 private:
  struct Counter {
    std::string name;
    Reader reader;
  };
  std::vector<Counter> counters;
};

}  // namespace app

#pragma once

namespace platform {

// Base of designer records that stand in a polymorphic list: a list of `std::unique_ptr<Base>`
// whose elements name their kind, `{"type": "PieceListItem", ...}`. Plain records held by
// value (a table row) need no base, only a `Fields()` table.
class Record {
 public:
  Record() = default;
  Record(const Record&) = default;
  Record& operator=(const Record&) = default;
  virtual ~Record() = default;
};

}  // namespace platform

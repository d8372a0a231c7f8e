#pragma once

#include "platform/data/Json.h"

#include <memory>
#include <string_view>

namespace platform {

class FieldReader;
class Record;

// What the loader knows of a registered record or settings type: its name in the data, how to
// make an empty one, and how to read its fields (from its `Fields()` table).
struct RecordType {
  std::string_view name;
  std::unique_ptr<Record> (*create)();
  void (*read)(FieldReader& reader, const Json& object, Record& target);
};

}  // namespace platform

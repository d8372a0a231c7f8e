#pragma once

#include <string_view>

namespace platform {

class FieldReader;

// What a record's own check reports through. A type with rules beyond its field table adds
// `void Validate(platform::DataIssues& issues) const;`, which runs after its fields are read:
//   if (rows.size() > 16) issues.Add("rows", "at most 16 rows");
//   issues.Add("rows/3/level", "levels must rise");   // a path below the record
class DataIssues {
 public:
  explicit DataIssues(FieldReader& reader) : reader(reader) {}
  // field: a path of member names and indices below the record, "/"-separated; empty for the
  // record itself.
  void Add(std::string_view field, std::string_view message);

 private:
  FieldReader& reader;
};

}  // namespace platform

#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Designer data that cannot be used. Holds every problem found, one line each, in the form
// `assets/scene.json: /objects/4/components/1/speed: expected a number, got "fast"`.
// The program turns it into exit code 2.
class DataError : public std::runtime_error {
 public:
  explicit DataError(std::vector<std::string> lines);
  const std::vector<std::string>& Lines() const { return lines; }

 private:
  std::vector<std::string> lines;
};

// Collects problems while designer data loads, grouped by file in the order the files were
// opened, so a designer reads them top to bottom.
class DataErrors {
 public:
  // Fixes the file's place in the report; later problems of the file join its group.
  void OpenFile(std::string_view file);
  // pointer: a JSON pointer ("/objects/0/name"); empty for the file as a whole.
  void Add(std::string_view file, std::string_view pointer, std::string_view message);

  bool Empty() const { return count == 0; }
  std::size_t Count() const { return count; }
  std::vector<std::string> Lines() const;
  void ThrowIfAny() const;

 private:
  struct FileGroup {
    std::string file;
    std::vector<std::string> lines;
  };
  FileGroup& Group(std::string_view file);

  std::vector<FileGroup> groups;
  std::size_t count = 0;
};

}  // namespace platform

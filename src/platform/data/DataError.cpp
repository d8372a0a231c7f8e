/*
 * Gathers loading problems into one group per file and throws them together as one exception,
 * whose text is all the lines joined by newlines.
 */
#include "platform/data/DataError.h"

#include <fmt/format.h>

namespace platform {
namespace {
std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}
}  // namespace

// The base class is built first, so the text is joined before the lines are moved away.
DataError::DataError(std::vector<std::string> l) : std::runtime_error(Join(l)), lines(std::move(l)) {}

// Finds or appends the file's group. The reference holds only until another group is added, as the
// vector may move.
DataErrors::FileGroup& DataErrors::Group(std::string_view file) {
  for (auto& g : groups)
    if (g.file == file) return g;
  groups.push_back({std::string(file), {}});
  return groups.back();
}

void DataErrors::OpenFile(std::string_view file) { Group(file); }

void DataErrors::Add(std::string_view file, std::string_view pointer, std::string_view message) {
  auto& group = Group(file);
  if (pointer.empty())
    group.lines.push_back(fmt::format("{}: {}", file, message));
  else
    group.lines.push_back(fmt::format("{}: {}: {}", file, pointer, message));
  ++count;
}

std::vector<std::string> DataErrors::Lines() const {
  std::vector<std::string> all;
  all.reserve(count);
  for (const auto& g : groups) all.insert(all.end(), g.lines.begin(), g.lines.end());
  return all;
}

void DataErrors::ThrowIfAny() const {
  if (count > 0) throw DataError(Lines());
}

}  // namespace platform

#include "platform/data/JsonFile.h"

#include "platform/data/DataError.h"

#include <fmt/format.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace platform {
namespace {

// Follows the parser through the document to name the place of a repeated member.
class DuplicateKeyWatch {
 public:
  bool operator()(int /*depth*/, Json::parse_event_t event, Json& parsed) {
    using Event = Json::parse_event_t;
    switch (event) {
      case Event::object_start:
      case Event::array_start:
        frames.push_back({event == Event::object_start, ChildToken(), {}, {}, 0});
        break;
      case Event::key: {
        Frame& top = frames.back();
        top.key = parsed.get<std::string>();
        if (!top.keys.insert(top.key).second) duplicates.push_back(PointerTo(top.key));
        break;
      }
      case Event::object_end:
      case Event::array_end:
        frames.pop_back();
        ChildDone();
        break;
      case Event::value:
        ChildDone();
        break;
    }
    return true;
  }

  std::vector<std::string> duplicates;

 private:
  struct Frame {
    bool isObject;
    std::string token;  // this container's place in its parent
    std::set<std::string> keys;
    std::string key;
    std::size_t index;
  };

  std::string ChildToken() const {
    if (frames.empty()) return {};
    const Frame& top = frames.back();
    return top.isObject ? top.key : std::to_string(top.index);
  }
  void ChildDone() {
    if (!frames.empty() && !frames.back().isObject) ++frames.back().index;
  }
  static std::string Escape(const std::string& token) {
    std::string out;
    for (char c : token) {
      if (c == '~')
        out += "~0";
      else if (c == '/')
        out += "~1";
      else
        out += c;
    }
    return out;
  }
  std::string PointerTo(const std::string& key) const {
    std::string pointer;
    for (std::size_t i = 1; i < frames.size(); ++i) pointer += "/" + Escape(frames[i].token);
    return pointer + "/" + Escape(key);
  }

  std::vector<Frame> frames;
};

// Line and column (both from 1) of the byte at `offset` (from 1, as the parser counts).
std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t offset) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i + 1 < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

// The parser's own words after its "[json.exception...] parse error at line 1, column 2: ".
std::string ParserDetail(const std::string& what) {
  const std::size_t column = what.find("column ");
  const std::size_t colon = column == std::string::npos ? std::string::npos : what.find(": ", column);
  if (colon != std::string::npos) return what.substr(colon + 2);
  const std::size_t bracket = what.find("] ");
  return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

}  // namespace

std::optional<Json> JsonFile::Read(const std::filesystem::path& path, std::string_view display, DataErrors& errors) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    errors.Add(display, "", std::filesystem::exists(path, ec) ? "is not a file" : "no such file");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in.good() && !in.eof()) {
    errors.Add(display, "", "cannot be read");
    return std::nullopt;
  }
  return Parse(text.str(), display, errors);
}

std::optional<Json> JsonFile::Parse(std::string_view text, std::string_view display, DataErrors& errors) {
  DuplicateKeyWatch watch;
  Json document;
  try {
    document = Json::parse(text.begin(), text.end(), std::ref(watch), true, true);
  } catch (const Json::parse_error& e) {
    const auto [line, column] = LineAndColumn(text, e.byte);
    errors.Add(display, "", fmt::format("line {}, column {}: {}", line, column, ParserDetail(e.what())));
    return std::nullopt;
  } catch (const Json::exception& e) {
    errors.Add(display, "", ParserDetail(e.what()));
    return std::nullopt;
  }
  for (const auto& pointer : watch.duplicates) errors.Add(display, pointer, "given twice; keep one");
  if (!watch.duplicates.empty()) return std::nullopt;
  return document;
}

}  // namespace platform

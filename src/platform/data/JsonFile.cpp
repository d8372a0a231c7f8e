/*
 * Turns the text of a data file into a Json document, or into error reports and no document. Read
 * loads the bytes and hands them to Parse, which first lets ShapeScan refuse nesting that is too
 * deep and numbers that are too large. The parser then builds the document while DuplicateKeyWatch
 * follows its events, and any repeated member rejects the result. The scan has to come first, as
 * it limits the depth that the later steps meet. Both helpers keep a stack of open containers,
 * from which they build JSON pointers.
 */
#include "platform/data/JsonFile.h"

#include "platform/data/DataError.h"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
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
  // The result is true for each event, because false would make the parser drop the value.
  bool operator()(int /*depth*/, Json::parse_event_t event, Json& parsed) {
    using Event = Json::parse_event_t;
    switch (event) {
      case Event::object_start:
      case Event::array_start:
        // ChildToken is worked out before the push, so it still looks at the parent's frame.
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
        // The pop comes first: a finished container is an element of its parent, so it is the
        // parent's index that must move on.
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
    // Counts the finished elements of an array, which makes it the index of the one being read; it
    // stays 0 for an object.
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
  std::string PointerTo(const std::string& key) const {
    std::string pointer;
    // Frame 0 is the document itself and has no token. In {"a":[{"x":1,"x":2}]} the frames hold
    // "", "a" and "0", which gives "/a/0/x".
    for (std::size_t i = 1; i < frames.size(); ++i) AppendPointerToken(pointer, frames[i].token);
    AppendPointerToken(pointer, key);
    return pointer;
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
  // Searching from "column " on passes over any earlier colon. A message without a column loses
  // only its bracketed prefix.
  const std::size_t colon = column == std::string::npos ? std::string::npos : what.find(": ", column);
  if (colon != std::string::npos) return what.substr(colon + 2);
  const std::size_t bracket = what.find("] ");
  return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

// What the parser cannot be trusted with, found by a light scan before it runs: nesting deep
// enough to exhaust the stack (while parsing, or while describing a value for a message), and a
// number too large for a double, which the parser reports without its place.
struct ShapeProblem {
  std::size_t offset = 0;  // from 1, as the parser counts
  std::string pointer;
  std::string message;
};

class ShapeScan {
 public:
  explicit ShapeScan(std::string_view text) : text(text) {}

  std::optional<ShapeProblem> Run() {
    while (at < text.size()) {
      const char c = text[at];
      if (c == '"') {
        const std::size_t start = at;
        SkipString();
        // Only a string in key position names a member; a string value must leave the key alone.
        // `at` is already past the closing quote, so for "ab" it is start + 4 and the key is the
        // two bytes between the quotes.
        if (!stack.empty() && stack.back().isObject && stack.back().expectKey)
          stack.back().key = std::string(text.substr(start + 1, at - start - 2));
        continue;
      }
      if (c == '/' && at + 1 < text.size() && (text[at + 1] == '/' || text[at + 1] == '*')) {
        SkipComment();
        continue;
      }
      if (c == '{' || c == '[') {
        // Tested before the push, so 256 open containers pass and the 257th is refused, with its
        // own place as the pointer.
        if (stack.size() >= JsonFile::MaxDepth)
          return ShapeProblem{at + 1, Pointer(), fmt::format("nested deeper than {} levels", JsonFile::MaxDepth)};
        stack.push_back({c == '{', c == '{', {}, 0});
      } else if ((c == '}' || c == ']') && !stack.empty()) {
        stack.pop_back();
      } else if (c == ',' && !stack.empty()) {
        // After a comma an object expects a key again, while in an array the next string is a
        // value.
        stack.back().expectKey = stack.back().isObject;
        ++stack.back().index;
      } else if (c == ':' && !stack.empty()) {
        stack.back().expectKey = false;
      } else if (c == '-' || (c >= '0' && c <= '9')) {
        const std::size_t start = at;
        while (at < text.size() && std::string_view("+-.eE0123456789").find(text[at]) != std::string_view::npos) ++at;
        const std::string number(text.substr(start, at - start));
        char* end = nullptr;
        errno = 0;
        const double value = std::strtod(number.c_str(), &end);
        // ERANGE can also mean a number too small for a double, so infinity is tested too: 1e400
        // is refused, 1e-400 passes.
        if (errno == ERANGE && std::isinf(value))
          return ShapeProblem{start + 1, Pointer(), fmt::format("{} is too large for a number", number)};
        continue;
      }
      ++at;
    }
    return std::nullopt;
  }

 private:
  struct Frame {
    bool isObject;
    bool expectKey;
    std::string key;
    std::size_t index;
  };

  void SkipString() {
    for (++at; at < text.size(); ++at) {
      if (text[at] == '\\') {
        // Steps over the escaped character, so that \" does not end the string.
        ++at;
      } else if (text[at] == '"') {
        ++at;
        return;
      }
    }
  }
  void SkipComment() {
    const bool line = text[at + 1] == '/';
    // Brackets and quotes inside a comment must not reach the stack. A comment without an end
    // takes the rest of the text.
    const std::size_t end = text.find(line ? "\n" : "*/", at + 2);
    at = end == std::string_view::npos ? text.size() : end + (line ? 1 : 2);
  }
  // The place of the value being scanned, as a JSON pointer.
  std::string Pointer() const {
    std::string pointer;
    for (const Frame& frame : stack) {
      pointer += '/';
      if (!frame.isObject) {
        pointer += std::to_string(frame.index);
        continue;
      }
      for (char c : frame.key)
        pointer += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
    }
    return pointer;
  }

  std::string_view text;
  std::size_t at = 0;
  std::vector<Frame> stack;
};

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
  if (const std::optional<ShapeProblem> problem = ShapeScan(text).Run()) {
    const auto [line, column] = LineAndColumn(text, problem->offset);
    errors.Add(display, problem->pointer, fmt::format("line {}, column {}: {}", line, column, problem->message));
    return std::nullopt;
  }
  DuplicateKeyWatch watch;
  Json document;
  try {
    // std::ref makes the parser's copy of the callback write to this very watch, whose duplicates
    // are read below. The two flags turn on exceptions and the skipping of comments.
    document = Json::parse(text.begin(), text.end(), std::ref(watch), true, true);
  } catch (const Json::parse_error& e) {
    const auto [line, column] = LineAndColumn(text, e.byte);
    errors.Add(display, "", fmt::format("line {}, column {}: {}", line, column, ParserDetail(e.what())));
    return std::nullopt;
  } catch (const Json::exception& e) {
    errors.Add(display, "", ParserDetail(e.what()));
    return std::nullopt;
  }
  // Reports each repeat before refusing the document, so that one run shows them all.
  for (const auto& pointer : watch.duplicates) errors.Add(display, pointer, "given twice; keep one");
  if (!watch.duplicates.empty()) return std::nullopt;
  return document;
}

}  // namespace platform

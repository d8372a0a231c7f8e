/*
 * Turns the game's own texts into English through a table that is checked when it is read.
 * LoadTable and ParseTable build the table or throw the problems found; SetEnglish stores it and
 * indexes the keys that have placeholders. Translate tries an exact key first, then the templates
 * from the most literal text to the least, and falls back to the text itself. A generation number
 * rises with each change of language or table, and TranslationCache::Shown compares it to tell
 * whether its kept result still holds.
 */
#include "platform/Texts.h"

#include "platform/TranslationCache.h"

#include "platform/Engine.h"
#include "platform/data/DataError.h"
#include "platform/data/Json.h"
#include "platform/data/JsonFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Splits "收集 x{0}" into literals {"收集 x", ""} and indices {0}; false when a brace is not a
// placeholder of digits.
bool SplitPlaceholders(std::string_view text, std::vector<std::string>& literals, std::vector<int>& indices) {
  // One literal is open from the start and each placeholder opens another, so success leaves one
  // more literal than indices, with an empty one where a placeholder touches either end.
  literals.assign(1, {});
  indices.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '{') {
      literals.back() += text[i];
      continue;
    }
    const std::size_t close = text.find('}', i);
    // Allows one or two digits: close - i is 2 for {0} and 3 for {12}, while {} and {123} are
    // refused.
    if (close == std::string_view::npos || close == i + 1 || close - i > 3) return false;
    int index = 0;
    for (std::size_t k = i + 1; k < close; ++k) {
      if (text[k] < '0' || text[k] > '9') return false;
      index = index * 10 + (text[k] - '0');
    }
    indices.push_back(index);
    literals.emplace_back();
    i = close;
  }
  return true;
}

// The line (from 1) of the occurrence-th member named key in the text of a flat object.
std::size_t LineOfKey(std::string_view text, const std::string& key, int occurrence = 1) {
  // Searching for the key with its quotes keeps it from matching inside a longer key. A key that
  // the file spells with other escapes is not found, which gives 0 and, through Where, no line in
  // the message.
  const std::string token = Json(key).dump();
  std::size_t at = 0;
  for (int seen = 0;; at += token.size()) {
    at = text.find(token, at);
    if (at == std::string_view::npos) return 0;
    std::size_t after = at + token.size();
    while (after < text.size() &&
           (text[after] == ' ' || text[after] == '\t' || text[after] == '\r' || text[after] == '\n'))
      ++after;
    // The same quoted text may also stand as a value; only one followed by a colon counts as a
    // key.
    if (after < text.size() && text[after] == ':' && ++seen == occurrence) break;
  }
  return static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n')) + 1;
}

std::string Where(std::size_t line) { return line ? fmt::format("line {}: ", line) : std::string(); }

}  // namespace

Texts& Texts::Of(Engine& engine) { return engine.State<Texts>(); }

void Texts::SetLanguage(Language value) {
  if (value == language) return;
  language = value;
  // Raised before the event, so a listener that draws at once finds its cached text out of date.
  ++generation;
  Changed.Raise(language);
}

void Texts::SetEnglish(Table table) {
  english = std::move(table);
  // The templates point into the values of english, so they must be rebuilt whenever the table is
  // replaced.
  IndexTemplates();
  ++generation;
}

void Texts::IndexTemplates() {
  templates.clear();
  for (const auto& [key, translation] : english) {
    if (key.find('{') == std::string::npos) continue;
    Template t;
    if (!SplitPlaceholders(key, t.literals, t.indices)) continue;
    t.translation = &translation;
    templates.push_back(std::move(t));
  }
  // The most text first, so "收集 x{0}" is tried before a looser "收集{0}".
  const auto textLength = [](const Template& t) {
    std::size_t n = 0;
    for (const std::string& l : t.literals) n += l.size();
    return n;
  };
  // Templates with equally long text stay in the key order of the map, so which one is tried first
  // does not vary.
  std::stable_sort(templates.begin(), templates.end(),
                   [&](const Template& a, const Template& b) { return textLength(a) > textLength(b); });
}

// Checks the fixed start and end, then takes each middle literal at its leftmost place. For the
// key 等级 {0}/{1} and the text 等级 3/10, the start covers 7 bytes, the slash is found at 8, and the
// pieces are 3 and 10, in key order.
bool Texts::MatchTemplate(const Template& t, std::string_view text, std::vector<std::string_view>& pieces) const {
  pieces.clear();
  const std::string& first = t.literals.front();
  const std::string& last = t.literals.back();
  if (text.size() < first.size() + last.size() || !text.starts_with(first) || !text.ends_with(last)) return false;
  std::size_t at = first.size();
  const std::size_t end = text.size() - last.size();
  for (std::size_t i = 1; i + 1 < t.literals.size(); ++i) {
    // Starting one byte further on keeps a piece from being empty; a literal that reaches past end
    // would overlap the closing one.
    const std::size_t found = text.find(t.literals[i], at + 1);
    if (found == std::string_view::npos || found + t.literals[i].size() > end) return false;
    pieces.push_back(text.substr(at, found - at));
    at = found + t.literals[i].size();
  }
  if (at >= end) return false;  // every placeholder stands for something
  pieces.push_back(text.substr(at, end - at));
  return true;
}

std::string Texts::Translate(std::string_view text) const { return Translate(text, language); }

bool Texts::Translates(std::string_view text) const { return language != Language::System && !IsAscii(text); }

// Only generations are compared, so whoever changes given must call Reset. The result refers to
// given or to the cache's own string, and so holds only until that string changes.
const std::string& TranslationCache::Shown(const Texts& texts, const std::string& given) const {
  if (generation != texts.Generation()) {
    asGiven = !texts.Translates(given);
    if (asGiven)
      translated.clear();
    else
      translated = texts.Translate(given);
    generation = texts.Generation();
  }
  return asGiven ? given : translated;
}

std::string Texts::Translate(std::string_view text, Language in) const {
  if (in == Language::System || IsAscii(text)) return std::string(text);
  if (const auto it = english.find(text); it != english.end()) return it->second;
  std::vector<std::string_view> pieces;
  for (const Template& t : templates) {
    if (!MatchTemplate(t, text, pieces)) continue;
    std::string out;
    const std::string& pattern = *t.translation;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
      const std::size_t close = pattern[i] == '{' ? pattern.find('}', i) : std::string::npos;
      // Stays or becomes -1 when the brace has no close or holds something other than digits; the
      // brace is then copied as plain text.
      int index = -1;
      if (close != std::string::npos) {
        index = 0;
        for (std::size_t k = i + 1; k < close && index >= 0; ++k)
          index = pattern[k] >= '0' && pattern[k] <= '9' ? index * 10 + (pattern[k] - '0') : -1;
      }
      // The slot is the number's place in the key, not the number itself: for the key 第{1}章 {0}, a
      // {0} in the translation takes the second piece.
      const auto slot = std::find(t.indices.begin(), t.indices.end(), index);
      if (index < 0 || close == i + 1 || slot == t.indices.end()) {
        out += pattern[i];
        continue;
      }
      const std::string_view piece = pieces[static_cast<std::size_t>(slot - t.indices.begin())];
      // A piece is looked up as an exact key only, not as a template, so this goes one level deep.
      const auto named = IsAscii(piece) ? english.end() : english.find(piece);
      out += named != english.end() ? std::string_view(named->second) : piece;
      i = close;
    }
    return out;
  }
  return std::string(text);
}

Texts::Table Texts::LoadTable(const std::filesystem::path& file, std::string_view display) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DataError({fmt::format("{}: cannot be read", display)});
  std::ostringstream text;
  text << in.rdbuf();
  return ParseTable(text.str(), display);
}

Texts::Table Texts::ParseTable(std::string_view text, std::string_view display) {
  DataErrors errors;
  errors.OpenFile(display);
  const std::optional<Json> document = JsonFile::Parse(text, display, errors);
  if (!document) {
    // A member given twice: say which line, as for any other mistake of the table.
    std::map<std::string, int, std::less<>> seen;
    DataErrors twice;
    try {
      // Keys at depth 1 are the members of the outer object. The running count n lets LineOfKey
      // point at the repeated member instead of the first one.
      Json::parser_callback_t watch = [&](int depth, Json::parse_event_t event, Json& parsed) {
        if (depth == 1 && event == Json::parse_event_t::key) {
          const std::string key = parsed.get<std::string>();
          if (const int n = ++seen[key]; n > 1)
            twice.Add(display, "",
                      fmt::format("{}\"{}\" is given twice; keep one", Where(LineOfKey(text, key, n)), key));
        }
        return true;
      };
      const Json ignored = Json::parse(text.begin(), text.end(), watch, true, true);
    } catch (const Json::exception&) {
    }
    // Repeated keys are reported in place of the first parse's errors, since they come with a
    // line; without any, those errors are thrown.
    if (!twice.Empty()) twice.ThrowIfAny();
    errors.ThrowIfAny();
  }
  if (!document->is_object() || document->empty())
    throw DataError({fmt::format("{}: expected an object of translations keyed by the game's own texts", display)});
  Table table;
  std::vector<std::string> literals;
  std::vector<int> keyIndices, valueIndices;
  for (const auto& [key, value] : document->items()) {
    const std::string where = Where(LineOfKey(text, key));
    if (key.empty()) {
      errors.Add(display, "", where + "a translation of the empty text");
      continue;
    }
    if (!value.is_string()) {
      errors.Add(display, "", fmt::format("{}\"{}\": expected a text, got {}", where, key, value.dump()));
      continue;
    }
    const std::string translation = value.get<std::string>();
    if (translation.find_first_not_of(" \t\n") == std::string::npos) {
      errors.Add(display, "", fmt::format("{}\"{}\": the translation is empty", where, key));
      continue;
    }
    if (!SplitPlaceholders(key, literals, keyIndices) || !SplitPlaceholders(translation, literals, valueIndices)) {
      errors.Add(display, "", fmt::format("{}\"{}\": a brace that is not a placeholder like {{0}}", where, key));
      continue;
    }
    // The test above left the translation's literals in the shared vector, so the key is split
    // again for the checks below.
    SplitPlaceholders(key, literals, keyIndices);
    bool bad = false;
    // Only the middle literals matter: {0}{1} splits into three empty ones, and the empty middle
    // leaves no mark for where the first piece ends.
    for (std::size_t i = 1; i + 1 < literals.size(); ++i) bad = bad || literals[i].empty();
    if (bad)
      errors.Add(display, "", fmt::format("{}\"{}\": two placeholders side by side cannot be told apart", where, key));
    // A key like {0} {1} has only blanks around its placeholders and would match texts by their
    // spaces alone. Keys without placeholders are exempt.
    if (!keyIndices.empty() && std::all_of(literals.begin(), literals.end(), [](const std::string& l) {
          return l.find_first_not_of(' ') == std::string::npos;
        })) {
      errors.Add(display, "", fmt::format("{}\"{}\": a template needs words besides its placeholders", where, key));
      bad = true;
    }
    // Checked one way only: a translation may leave out a placeholder of its key, but a number the
    // key lacks would have no piece to show.
    for (const int index : valueIndices) {
      if (std::find(keyIndices.begin(), keyIndices.end(), index) == keyIndices.end()) {
        errors.Add(display, "",
                   fmt::format("{}\"{}\": the translation uses {{{}}}, which the text has not", where, key, index));
        bad = true;
        break;
      }
    }
    if (!bad) table.emplace(key, translation);
  }
  // Thrown after the loop, so one run reports the problems of all entries.
  errors.ThrowIfAny();
  return table;
}

}  // namespace platform

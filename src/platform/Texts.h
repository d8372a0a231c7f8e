#pragma once

#include "platform/Event.h"
#include "platform/data/EnumNames.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Engine;

// The languages the player can read the game in: the game's own texts (Chinese), or English
// from the designer's table.
enum class Language { System = 0, English = 1 };

// The per-engine texts service: the language shown and the English table, keyed by the game's
// own texts. Every text the player sees is drawn through Translate, so the game keeps writing
// its own texts and never looks anything up itself.
//
// A key holding "{0}", "{1}"... is a template: it matches a text made from it ("等级 {0}" matches
// "等级 12"), and the pieces that stood for the placeholders go into the translation in their
// place (translated too, when the table has them). Texts translate only when they or the
// language change (the drawing components keep the result), and a text of plain ASCII is never
// looked up, so money counters cost nothing.
class Texts {
 public:
  using Table = std::map<std::string, std::string, std::less<>>;

  static Texts& Of(Engine& engine);

  // The engine's default is the game's own texts, whatever the table holds.
  Language Current() const { return language; }
  void SetLanguage(Language value);
  // Rises with every change of language or table: a drawn text compares it to lay out again.
  std::uint64_t Generation() const { return generation; }
  // Raised after a change of language, with the new one.
  Event<Language> Changed;

  void SetEnglish(Table table);
  const Table& English() const { return english; }

  // What the player reads for text in the current language: the text itself when no entry
  // (or template) matches.
  std::string Translate(std::string_view text) const;
  std::string Translate(std::string_view text, Language in) const;
  // Whether text can read differently in the current language (false for the game's own texts
  // and for plain ASCII): when not, it is shown as it is.
  bool Translates(std::string_view text) const;

  // Reads and checks the English table (one JSON object of non-empty strings by non-empty
  // keys, each key once); every problem goes into a DataError naming display and the line.
  static Table LoadTable(const std::filesystem::path& file, std::string_view display);
  static Table ParseTable(std::string_view text, std::string_view display);

 private:
  struct Template {
    std::vector<std::string> literals;  // around the placeholders: one more than indices
    std::vector<int> indices;           // the placeholder numbers in key order
    const std::string* translation = nullptr;
  };
  void IndexTemplates();
  bool MatchTemplate(const Template& t, std::string_view text, std::vector<std::string_view>& pieces) const;

  Language language = Language::System;
  std::uint64_t generation = 0;
  Table english;
  std::vector<Template> templates;
};

}  // namespace platform

template <>
struct platform::EnumNames<platform::Language> {
  static constexpr std::array<std::pair<platform::Language, std::string_view>, 2> Names{
      {{platform::Language::System, "zh"}, {platform::Language::English, "en"}}};
};

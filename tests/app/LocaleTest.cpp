// Which language a run shows: --lang, else the player's choice, else the system's locale.
#include "app/Locale.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using platform::Language;

struct LocaleCase {
  std::map<std::string, std::string> environment;
  Language expected;
};

// The order is LC_ALL, LC_MESSAGES, LANG, and the first one that is not empty settles it even when
// it is not Chinese: LC_ALL=en_US.UTF-8 gives English although both others say zh_CN.
TEST(LocaleTest, TheFirstLocaleVariableSetDecidesAndOnlyChineseGivesTheGamesOwnTexts) {
  const LocaleCase cases[] = {
      {{{"LANG", "zh_CN.UTF-8"}}, Language::System},
      {{{"LANG", "zh_TW"}}, Language::System},
      {{{"LANG", "en_US.UTF-8"}}, Language::English},
      {{{"LANG", "C"}}, Language::English},
      {{}, Language::English},
      {{{"LANG", ""}}, Language::English},
      {{{"LC_MESSAGES", "zh_CN.UTF-8"}, {"LANG", "en_US.UTF-8"}}, Language::System},
      {{{"LC_ALL", "en_US.UTF-8"}, {"LC_MESSAGES", "zh_CN.UTF-8"}, {"LANG", "zh_CN.UTF-8"}}, Language::English},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "zh_CN"}}, Language::System},  // an empty one is not set
      {{{"LC_ALL", "C"}, {"LANG", "zh_CN.UTF-8"}}, Language::English},
  };
  for (const LocaleCase& c : cases) {
    // Stands in for getenv, with null for a variable that is not set, so the test leaves the real
    // environment alone. The pointer leads into the row's own map, which outlives the call.
    const auto lookup = [&c](const char* name) -> const char* {
      const auto it = c.environment.find(name);
      return it == c.environment.end() ? nullptr : it->second.c_str();
    };
    std::string described;
    for (const auto& [k, v] : c.environment) described += k + "=" + v + " ";
    EXPECT_EQ(app::LocaleLanguage(lookup), c.expected) << described;
  }
}

// The arguments are the command line, the preferences and the locale, in that order. In each of
// the first three calls the deciding source differs from the next one down, so a swapped order
// would show.
TEST(LocaleTest, TheCommandLineOverridesThePreferencesWhichOverrideTheLocale) {
  using L = std::optional<Language>;
  EXPECT_EQ(app::RunLanguage(L{Language::System}, L{Language::English}, Language::English), Language::System);
  EXPECT_EQ(app::RunLanguage(L{Language::English}, L{Language::System}, Language::System), Language::English);
  EXPECT_EQ(app::RunLanguage(std::nullopt, L{Language::English}, Language::System), Language::English);
  EXPECT_EQ(app::RunLanguage(std::nullopt, std::nullopt, Language::System), Language::System);
}

}  // namespace

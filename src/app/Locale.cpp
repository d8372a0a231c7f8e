/*
 * Picks the language of a run from the command line, the saved preference and the locale
 * variables, in that order. The lookup is passed in, so the locale rule works on any source of
 * variables.
 */
#include "app/Locale.h"

#include <cstdlib>
#include <string_view>

namespace app {

platform::Language LocaleLanguage(const std::function<const char*(const char*)>& environment) {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = environment(name);
    if (!value || !*value) continue;
    // The first non-empty variable decides alone: LC_ALL=C gives English even when LANG is
    // zh_CN.UTF-8.
    return std::string_view(value).starts_with("zh") ? platform::Language::System : platform::Language::English;
  }
  return platform::Language::English;
}

platform::Language LocaleLanguage() {
  return LocaleLanguage([](const char* name) { return std::getenv(name); });
}

platform::Language RunLanguage(std::optional<platform::Language> commandLine,
                               std::optional<platform::Language> preferences, platform::Language locale) {
  return commandLine.value_or(preferences.value_or(locale));
}

}  // namespace app

#pragma once

#include "platform/Texts.h"

#include <functional>
#include <optional>

namespace app {

// The language the system's locale asks for, as desktop programs read it: the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty; one starting "zh" gives the game's own
// (Chinese) texts, any other ("C" too) and none at all give English.
platform::Language LocaleLanguage(const std::function<const char*(const char*)>& environment);
platform::Language LocaleLanguage();  // from this process's environment

// A run's language: --lang for this run, else the player's saved choice, else the locale's.
platform::Language RunLanguage(std::optional<platform::Language> commandLine,
                               std::optional<platform::Language> preferences, platform::Language locale);

}  // namespace app

#pragma once

#include "platform/Texts.h"

#include <functional>

namespace app {

// The language the system's locale asks for, as desktop programs read it: the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty; one starting "zh" gives the game's own
// (Chinese) texts, any other ("C" too) and none at all give English.
platform::Language LocaleLanguage(const std::function<const char*(const char*)>& environment);
platform::Language LocaleLanguage();  // from this process's environment

}  // namespace app

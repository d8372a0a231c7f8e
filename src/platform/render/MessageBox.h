#pragma once

#include <string>

namespace platform {

// A modal error box on the desktop, for what a player started from a menu must read though no
// one sees the terminal. Returns false when there is no display to show it on (headless, or
// no desktop session); the caller has said it on stderr already.
bool ShowErrorBox(const std::string& title, const std::string& message);

}  // namespace platform

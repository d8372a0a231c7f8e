#pragma once

#include "app/CommandLine.h"

namespace platform {
class Engine;
}

namespace app {

// Applies a designer action of the game settings to the loaded game's store and saves it;
// nothing is played. Erasing asks on a terminal unless `yes`. Returns the exit code.
int RunDesignerAction(platform::Engine& engine, DesignerAction action, bool yes);

}  // namespace app

#pragma once

#include <spawn.h>

namespace platform {

// Spawn attributes for a program the game starts: it begins with no blocked signals and the
// default SIGPIPE, whatever the game set for itself. Destroy them with posix_spawnattr_destroy.
void InitChildAttributes(posix_spawnattr_t& attributes);

}  // namespace platform

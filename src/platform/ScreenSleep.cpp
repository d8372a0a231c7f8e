#include "platform/ScreenSleep.h"

#include <SDL.h>

namespace platform {
namespace {
// The display belongs to the process, not to an engine, so one switch serves them all.
bool allowed = true;
}  // namespace

void ScreenSleep::Allow(bool value) {
  allowed = value;
  // SDL's switch needs its video part; without it there is no display to keep awake.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (value)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
}

bool ScreenSleep::Allowed() { return allowed; }

}  // namespace platform

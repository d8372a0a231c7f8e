#include "platform/render/MessageBox.h"

#include <SDL.h>

#include <cstdlib>

namespace platform {

bool ShowErrorBox(const std::string& title, const std::string& message) {
  // SDL would look for a display anyway; without one named there is nothing to wait for.
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!(x11 && *x11) && !(wayland && *wayland)) return false;
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
}

}  // namespace platform

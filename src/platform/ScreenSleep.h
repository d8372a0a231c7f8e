#pragma once

namespace platform {

// Whether the display may dim, blank or lock while the game window is open: the game keeps it
// awake while it is in front and lets it sleep again when it is paused. Without a window (no
// video started, headless) the request is only remembered.
class ScreenSleep {
 public:
  ScreenSleep() = delete;

  static void Allow(bool allowed);
  // The last request; true before any, as the system has it.
  static bool Allowed();
};

}  // namespace platform

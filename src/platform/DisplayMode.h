#pragma once

#include "platform/Event.h"

#include <optional>

namespace platform {

class Engine;

// Per engine: whether the game is shown fullscreen. The game asks for a mode; the window applies
// the request at its next turn and reports the changes it makes itself (F11). Headless, a
// request only changes the recorded mode.
class DisplayMode {
 public:
  static DisplayMode& Of(Engine& engine);

  bool Fullscreen() const { return fullscreen; }
  // The game's wish; raises Changed when it changes the mode.
  void RequestFullscreen(bool on);
  // What the window did by itself (or where it started); raises Changed on a change.
  void ReportFullscreen(bool on);
  // The window's side: the last request not yet applied.
  std::optional<bool> TakeRequest();
  int Requests() const { return requests; }

  Event<bool> Changed;

 private:
  bool fullscreen = false;
  std::optional<bool> pending;
  int requests = 0;
};

}  // namespace platform

#pragma once

#include "platform/Math.h"

#include <cstdint>

namespace platform {

// What the window reports to the program's loop. Pointer events carry screen points (content
// pixels, origin bottom-left, y up: see ContentArea); the mouse stands in for touch.
struct WindowEvent {
  enum class Type : std::uint8_t {
    CloseRequested,
    FocusLost,
    FocusGained,
    Minimised,  // the caller pauses the game
    Restored,   // the caller resumes it
    Resized,    // the drawable size changed; the content area follows by itself
    Moved,      // the window's place on the desktop changed
    FullscreenToggled,
    PointerDown,
    PointerUp,
    PointerMove,
    Wheel,   // delta: notches, x to the right and y away from the user
    Key,     // a letter key went down (not its auto-repeat)
    Escape,  // the Esc key went down (not its auto-repeat)
  };

  Type type = Type::CloseRequested;
  Vector2 position;        // pointer events only
  Vector2 delta;           // Wheel only
  int button = 0;          // PointerDown / PointerUp: 1 left, 2 middle, 3 right
  bool inContent = false;  // pointer events: over the content rather than the bars
  char letter = 0;         // Key only: 'a' to 'z', whatever the shift state
};

}  // namespace platform

#pragma once

#include "platform/render/RenderBackend.h"

#include <optional>
#include <span>

namespace platform {

// A window's place on the desktop, in the window system's coordinates: the position is the
// frame's (where a position asked for puts it), the size the inside's.
struct WindowRect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(WindowRect, WindowRect) = default;
};

struct DisplayInfo {
  WindowRect bounds;  // the whole display
  WindowRect usable;  // without panels and docks
  float scale = 1;    // window coordinates per content point (2 on a high-DPI display)
};

// Where a window was last time, as the preferences keep it.
struct SavedWindow {
  std::optional<WindowRect> rect;  // the windowed place (also while fullscreen)
  bool fullscreen = false;
  friend bool operator==(const SavedWindow&, const SavedWindow&) = default;
};

struct WindowPlace {
  WindowRect rect;
  bool fullscreen = false;
  friend bool operator==(WindowPlace, WindowPlace) = default;
};

// Chooses where the window opens. Without a usable saved place: the largest shape of the
// content's aspect that fits the first display's usable area less a margin (room for the title
// bar and borders the window system adds), never larger than the content times the display's
// scale, centred in that area. A saved place is kept where enough of it still lies on a display
// to grab it; its size alone is kept otherwise, shrunk to fit.
class WindowPlacement {
 public:
  static constexpr PixelSize Content{540, 960};
  static constexpr PixelSize Smallest{180, 320};

  // The margin on each side of the usable area.
  static int Margin(const WindowRect& usable);
  static WindowPlace Choose(std::span<const DisplayInfo> displays, const SavedWindow& saved);
  // The size alone, for the display: the largest of the content's aspect that fits.
  static WindowRect Default(const DisplayInfo& display);
  // Whether enough of rect lies on some display to be seen and dragged back.
  static bool OnSomeDisplay(std::span<const DisplayInfo> displays, const WindowRect& rect);
};

}  // namespace platform

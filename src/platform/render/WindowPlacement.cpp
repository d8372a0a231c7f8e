#include "platform/render/WindowPlacement.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// A window is found again when this much of its top edge, where the title bar is, lies on a
// display.
constexpr int GrabWidth = 64;

int Overlap(int start, int length, int otherStart, int otherLength) {
  return std::max(0, std::min(start + length, otherStart + otherLength) - std::max(start, otherStart));
}

// The display that holds a grabbable piece of the rect's top edge, else none.
const DisplayInfo* Holding(std::span<const DisplayInfo> displays, const WindowRect& rect) {
  for (const DisplayInfo& d : displays) {
    const bool rowInside = rect.y >= d.bounds.y && rect.y < d.bounds.y + d.bounds.height;
    if (rowInside && Overlap(rect.x, rect.width, d.bounds.x, d.bounds.width) >= std::min(GrabWidth, rect.width))
      return &d;
  }
  return nullptr;
}

// The room for a window on the display, after the margin.
PixelSize Room(const DisplayInfo& display) {
  const int margin = WindowPlacement::Margin(display.usable);
  return {std::max(1, display.usable.width - 2 * margin), std::max(1, display.usable.height - 2 * margin)};
}

WindowRect Centred(const DisplayInfo& display, int width, int height) {
  const WindowRect& u = display.usable;
  return {u.x + (u.width - width) / 2, u.y + (u.height - height) / 2, width, height};
}

}  // namespace

int WindowPlacement::Margin(const WindowRect& usable) {
  // A twentieth of the shorter side leaves room for a title bar above and some desktop around.
  return std::max(16, std::min(usable.width, usable.height) / 20);
}

WindowRect WindowPlacement::Default(const DisplayInfo& display) {
  const PixelSize room = Room(display);
  const float scale = display.scale > 0 ? display.scale : 1;
  const float aspect = static_cast<float>(Content.width) / static_cast<float>(Content.height);
  float height = std::min(static_cast<float>(room.height), static_cast<float>(Content.height) * scale);
  height = std::min(height, static_cast<float>(room.width) / aspect);
  const int h = std::max(1, static_cast<int>(std::floor(height)));
  const int w = std::max(1, std::min(room.width, static_cast<int>(std::lround(static_cast<float>(h) * aspect))));
  return Centred(display, w, h);
}

bool WindowPlacement::OnSomeDisplay(std::span<const DisplayInfo> displays, const WindowRect& rect) {
  return Holding(displays, rect) != nullptr;
}

WindowPlace WindowPlacement::Choose(std::span<const DisplayInfo> displays, const SavedWindow& saved) {
  WindowPlace place;
  place.fullscreen = saved.fullscreen;
  if (displays.empty()) {
    place.rect = {0, 0, Content.width, Content.height};
    return place;
  }
  if (!saved.rect || saved.rect->width <= 0 || saved.rect->height <= 0) {
    place.rect = Default(displays.front());
    return place;
  }
  const WindowRect& rect = *saved.rect;
  const DisplayInfo* holding = Holding(displays, rect);
  const DisplayInfo& display = holding ? *holding : displays.front();
  // The player's size, unless the display has become too small for it. A window moved back onto
  // a display keeps the margin, so its title bar is in reach.
  const PixelSize room =
      holding ? PixelSize{std::max(1, display.usable.width), std::max(1, display.usable.height)} : Room(display);
  const int width = std::clamp(rect.width, std::min(Smallest.width, room.width), room.width);
  const int height = std::clamp(rect.height, std::min(Smallest.height, room.height), room.height);
  place.rect = holding ? WindowRect{rect.x, rect.y, width, height} : Centred(display, width, height);
  return place;
}

}  // namespace platform

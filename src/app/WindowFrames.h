#pragma once

#include "app/FrameTimes.h"

#include <cstdint>

namespace app {

// What the window's frames cost as the player sees them: the whole time from one frame to the
// next (the present and the event queue included), the present alone, and how many calls and
// texture switches each frame handed the graphics device. Kept apart from the frame times of the
// game's own work, which leave the present out.
struct WindowFrames {
  FrameTimes intervals;
  FrameTimes presents;
  std::int64_t frames = 0;  // frames counted in the draw sums
  std::int64_t drawCalls = 0;
  std::int64_t textureSwitches = 0;

  double DrawCallsPerFrame() const { return frames ? static_cast<double>(drawCalls) / static_cast<double>(frames) : 0; }
  double TextureSwitchesPerFrame() const {
    return frames ? static_cast<double>(textureSwitches) / static_cast<double>(frames) : 0;
  }
};

}  // namespace app

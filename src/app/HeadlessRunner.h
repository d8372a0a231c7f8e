#pragma once

#include "app/FrameTimes.h"
#include "app/RunStats.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>

namespace platform {
class Engine;
}

namespace app {

// The frame loop without a window: fixed frames of 1/60 s, either as fast as possible (a
// fixed number of frames) or paced to the wall clock (until asked to stop), with a status line.
// This loop is the only place that reads the wall clock.
class HeadlessRunner {
 public:
  static constexpr float FrameTime = 1.0f / 60.0f;

  struct Settings {
    std::optional<std::int64_t> frames;  // stop after this many; none: only when asked to stop
    bool realTime = false;               // about 60 frames per wall second, sleeping between
    std::FILE* status = nullptr;         // where the status line goes; null: nowhere
    bool statusInPlace = false;          // a terminal: rewrite one line ~10 times a second
    FrameTimes* frameTimes = nullptr;    // where each frame's wall time goes; null: not measured
  };

  // The number of frames that covers `seconds` of game time.
  static std::int64_t FramesFor(double seconds);

  HeadlessRunner(platform::Engine& engine, const RunStats& stats, Settings settings);

  // Runs frames until the count is reached or stopRequested answers true (checked every frame).
  // Returns whether it stopped on request.
  bool Run(const std::function<bool()>& stopRequested);
  // Wall time spent in Run so far.
  double WallSeconds() const;

 private:
  using WallClock = std::chrono::steady_clock;

  void ShowStatus(WallClock::time_point now);
  void EndStatus();

  platform::Engine& engine;
  const RunStats& stats;
  Settings settings;
  WallClock::time_point started{};
  WallClock::time_point nextStatus{};
  std::optional<WallClock::time_point> ended;
  bool statusShown = false;
};

}  // namespace app

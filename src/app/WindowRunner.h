#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Engine;
class Window;
struct WindowEvent;
}  // namespace platform

namespace platform {
struct RenderStats;
}

namespace app {

class FrameTimes;
struct WindowFrames;

// Where the runner's window events come from: the real window, or a script in tests.
class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  virtual bool Poll(platform::WindowEvent& event) = 0;
  virtual bool Wait(platform::WindowEvent& event, int timeoutMs) = 0;
  virtual bool Minimised() const = 0;
  // The window's fullscreen state, and switching it (a script only records it).
  virtual bool Fullscreen() const { return fullscreen; }
  virtual void SetFullscreen(bool on) { fullscreen = on; }
  // Whether the key of this lower-case letter went down since the last ask. The real window
  // does not report keys yet, so it answers false.
  // Events of a real window.
  static std::unique_ptr<WindowEvents> Of(platform::Window& window);

 private:
  bool fullscreen = false;
};

// The frame loop of the window: events, then one engine frame, shown at the display's pace.
// Losing focus or being minimised pauses the game (application pause, store committed, no
// frames, the loop asleep on the event queue, the screen free to sleep) until the window is back;
// while the game runs in front the screen is kept awake.
class WindowRunner {
 public:
  struct Settings {
    // Stop after this many frames of a fixed 1/60 s (repeatable runs); none: real frame times
    // until the window closes or a stop is asked for.
    std::optional<std::int64_t> frames;
    // How long the window's place must stay still before it is saved: a drag or a resize sends
    // a stream of events and is saved once, when it ends.
    std::chrono::milliseconds placeSaveDelay{1000};
    // Where each frame's wall time goes (its update and drawing; the present, which waits for the
    // display, left out as the renderer measured it); null: not measured.
    FrameTimes* frameTimes = nullptr;
    const platform::RenderStats* renderStats = nullptr;
    // The frames as the player sees them, present included (with renderStats); null: not kept.
    WindowFrames* windowFrames = nullptr;
  };
  enum class End { Closed, Stopped, Done };

  WindowRunner(platform::Engine& engine, WindowEvents& events, Settings settings);
  End Run(const std::function<bool()>& stopRequested);
  // Run at a press of the G key: shows or hides the automatic player's graph. None: the key does
  // nothing.
  void SetGraphToggle(std::function<void()> toggle) { toggleGraph = std::move(toggle); }
  // Run when the window was moved, resized or switched to or from fullscreen and has then kept
  // still for the delay, and once more when the loop ends. None: nothing is saved.
  void SetPlaceSaver(std::function<void()> save) { savePlace = std::move(save); }
  double WallSeconds() const;

  // Longest frame time handed to the engine: a stall (a dragged window, a debugger) must not
  // turn into a burst of catch-up steps.
  static constexpr float MaxFrameTime = 0.1f;

 private:
  using WallClock = std::chrono::steady_clock;
  // Returns false when the window asked to close.
  bool HandleEvents(bool& paused);
  void SetPaused(bool& paused, bool value);
  void SavePlaceWhenStill(bool atEnd);
  // A fullscreen switch asked for by the game (the options menu).
  void ApplyDisplayMode();

  platform::Engine& engine;
  WindowEvents& events;
  Settings settings;
  std::function<void()> toggleGraph;
  std::function<void()> savePlace;
  std::optional<WallClock::time_point> placeChanged;  // the last change not saved yet
  WallClock::time_point started{};
  std::optional<WallClock::time_point> ended;
};

}  // namespace app

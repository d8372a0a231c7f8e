/*
 * Runs the game in a window: each pass of Run checks for a stop, handles the window's events,
 * applies a requested display mode, saves the window's place once it has settled, and then steps
 * the engine by one frame. Focus loss or minimising pauses the engine, and passes spent paused
 * draw nothing and do not count as frames. The paused flag lives in Run and is changed through
 * SetPaused, which keeps the engine and the screen's sleep in step with it. Events come through
 * WindowEvents, so the loop itself does not depend on a real window.
 */
#include "app/WindowRunner.h"

#include "app/FrameTimes.h"
#include "app/WindowFrames.h"
#include "platform/render/Renderer.h"

#include "app/HeadlessRunner.h"
#include "platform/DisplayMode.h"
#include "platform/Engine.h"
#include "platform/KeyInput.h"
#include "platform/ScreenSleep.h"
#include "platform/render/Window.h"
#include "platform/render/WindowEvent.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

namespace app {

namespace {
// Forwards to a window it does not own, which must outlive it.
class RealWindowEvents final : public WindowEvents {
 public:
  explicit RealWindowEvents(platform::Window& w) : window(w) {}
  bool Poll(platform::WindowEvent& event) override { return window.PollEvent(event); }
  bool Wait(platform::WindowEvent& event, int timeoutMs) override { return window.WaitEvent(event, timeoutMs); }
  bool Minimised() const override { return window.Minimised(); }
  bool Fullscreen() const override { return window.Fullscreen(); }
  void SetFullscreen(bool on) override { window.SetFullscreen(on); }

 private:
  platform::Window& window;
};
}  // namespace

std::unique_ptr<WindowEvents> WindowEvents::Of(platform::Window& window) {
  return std::make_unique<RealWindowEvents>(window);
}

WindowRunner::WindowRunner(platform::Engine& e, WindowEvents& ev, Settings s) : engine(e), events(ev), settings(s) {}

void WindowRunner::SetPaused(bool& paused, bool value) {
  // Losing focus and being minimised can both report the same pause; the second changes nothing.
  if (paused == value) return;
  paused = value;
  engine.SetPaused(value);
  platform::ScreenSleep::Allow(value);  // awake while the game is in front, asleep when it is away
}

// Returns false only when the window is to close. The loop condition looks at paused again for
// each event, so a pause turns polling into waiting at once. A wait that ends without an event
// returns to Run, which can then notice a stop request.
bool WindowRunner::HandleEvents(bool& paused) {
  platform::WindowEvent event;
  const bool wasPaused = paused;
  // While paused, sleep on the queue instead of spinning: near-zero CPU in the background.
  while (paused ? events.Wait(event, 250) : events.Poll(event)) {
    using Type = platform::WindowEvent::Type;
    switch (event.type) {
      case Type::CloseRequested:
        return false;
      case Type::FocusLost:
      case Type::Minimised:
        SetPaused(paused, true);
        break;
      case Type::FocusGained:
      case Type::Restored:
        // Focus regained while the window is still minimised does not end the pause.
        if (!events.Minimised()) SetPaused(paused, false);
        break;
      case Type::FullscreenToggled:
        // F11: the options menu's switch follows what the window did.
        platform::DisplayMode::Of(engine).ReportFullscreen(events.Fullscreen());
        placeChanged = WallClock::now();
        break;
      case Type::Moved:
      case Type::Resized:
        // Each move or resize restarts the delay, so a drag leads to one save after it ends, not
        // one per event.
        placeChanged = WallClock::now();
        break;
      case Type::Escape:
        platform::KeyInput::Of(engine).Press(platform::Key::Escape);
        break;
      case Type::Key:
        if (event.letter == 'g' && toggleGraph) toggleGraph();
        break;
      case Type::PointerDown:
      case Type::PointerUp:
      case Type::PointerMove:
        // The mouse stands in for touch: the interface routes it, the play area included.
        platform::ui::UiSystem::Of(engine).Events().Feed(event);
        break;
      case Type::Wheel:
        platform::ui::UiSystem::Of(engine).Events().Wheel(event.delta);
        break;
      default:
        break;
    }
    // Events still queued are left for the next pass.
    if (wasPaused && !paused) break;  // back from a pause: draw at once
  }
  return true;
}

void WindowRunner::ApplyDisplayMode() {
  const std::optional<bool> request = platform::DisplayMode::Of(engine).TakeRequest();
  // A request the window already meets is dropped, so it does not mark the place as changed.
  if (!request || *request == events.Fullscreen()) return;
  events.SetFullscreen(*request);
  placeChanged = WallClock::now();  // kept like a press of F11
}

void WindowRunner::SavePlaceWhenStill(bool atEnd) {
  if (!savePlace) return;
  if (!atEnd && (!placeChanged || WallClock::now() - *placeChanged < settings.placeSaveDelay)) return;
  // Cleared before saving, so one change is saved once.
  placeChanged.reset();
  savePlace();
}

WindowRunner::End WindowRunner::Run(const std::function<bool()>& stopRequested) {
  started = WallClock::now();
  auto last = started;
  bool paused = false;
  WallClock::time_point lastFrameStart{};  // none (zero) after a pause: no interval to count
  platform::ScreenSleep::Allow(false);
  End end = End::Done;
  for (std::int64_t frame = 0; !settings.frames || frame < *settings.frames;) {
    if (stopRequested && stopRequested()) {
      end = End::Stopped;
      break;
    }
    const bool wasPaused = paused;
    if (!HandleEvents(paused)) {
      end = End::Closed;
      break;
    }
    ApplyDisplayMode();
    // Comes before the pause check, so a window moved and then left in the background still has
    // its place saved.
    SavePlaceWhenStill(false);
    const auto now = WallClock::now();
    if (paused) {
      lastFrameStart = {};
      continue;
    }
    // Without this the first step after a pause would be measured from before it, up to
    // MaxFrameTime; now it is 0 when steps follow the wall clock.
    if (wasPaused) last = now;  // the time away is not game time
    float dt = HeadlessRunner::FrameTime;
    // A run with a frame limit keeps the fixed step, whatever the machine's speed. Otherwise the
    // step is the real time passed, capped so that a long stall does not become one huge step.
    if (!settings.frames) dt = std::min(std::chrono::duration<float>(now - last).count(), MaxFrameTime);
    last = now;
    const auto frameStart = WallClock::now();
    if (settings.windowFrames && lastFrameStart != WallClock::time_point{})
      settings.windowFrames->intervals.Add(
          std::chrono::duration<double, std::milli>(frameStart - lastFrameStart).count());
    lastFrameStart = frameStart;
    engine.Frame(dt);  // the renderer presents, paced by the display's refresh
    // Frame includes the present, so its time is taken off to leave the game's own work: 16.6 ms
    // with a present of 12.0 ms counts as 4.6 ms. Without renderStats nothing is taken off.
    const double present = settings.renderStats ? settings.renderStats->presentMs : 0;
    if (settings.frameTimes)
      settings.frameTimes->Add(std::chrono::duration<double, std::milli>(WallClock::now() - frameStart).count() -
                               present);
    if (settings.windowFrames && settings.renderStats) {
      WindowFrames& figures = *settings.windowFrames;
      figures.presents.Add(present);
      ++figures.frames;
      figures.drawCalls += settings.renderStats->frameDrawCalls;
      figures.textureSwitches += settings.renderStats->textureSwitches;
    }
    ++frame;
  }
  // Ending during a pause resumes the engine, which also forbids screen sleep, so sleep must be
  // allowed again after this call and not before.
  SetPaused(paused, false);
  platform::ScreenSleep::Allow(true);
  ended = WallClock::now();
  SavePlaceWhenStill(true);  // quitting keeps the place, changed or not
  return end;
}

// 0 before Run, growing while it runs, and fixed once ended is set.
double WindowRunner::WallSeconds() const {
  if (started == WallClock::time_point{}) return 0;
  return std::chrono::duration<double>(ended.value_or(WallClock::now()) - started).count();
}

}  // namespace app

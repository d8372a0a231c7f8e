/*
 * Runs WindowRunner against a real Engine and a scripted event queue, to check pausing, closing,
 * saving the window's place and the fullscreen switch without a window. ScriptedEvents releases
 * its events by the engine's frame count and, whenever the runner calls Poll or Wait, notes
 * whether the screen may sleep. The frame count belongs to the engine and carries on from one
 * runner to the next, so a later runner with a frame limit has to add it to the current count.
 */
#include "app/WindowRunner.h"

#include "platform/DisplayMode.h"
#include "platform/KeyInput.h"

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/ScreenSleep.h"
#include "platform/render/WindowEvent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace app {
namespace {

using platform::WindowEvent;
using Type = platform::WindowEvent::Type;

// Records each pause call in order, so a test sees both how often the game was paused or resumed
// and in which sequence.
struct PauseListener : platform::Component {
  static constexpr std::string_view TypeName = "PauseListener";
  std::vector<bool> calls;
  void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

// Hands out one scripted event per call, before the frame numbered in the script.
class ScriptedEvents final : public WindowEvents {
 public:
  struct Step {
    std::int64_t atFrame;
    Type type;
  };
  ScriptedEvents(const platform::Engine& e, std::deque<Step> s) : engine(e), script(std::move(s)) {}

  bool Poll(WindowEvent& event) override {
    sleepAllowedWhileRunning.push_back(platform::ScreenSleep::Allowed());
    return Next(event);
  }
  // Only every third call looks at the script. It then ignores the frame number, because no frame
  // runs during a pause and an event set for a later frame would never come due.
  bool Wait(WindowEvent& event, int) override {
    framesSeenWhilePaused.push_back(engine.Time().FrameCount());
    sleepAllowedWhilePaused.push_back(platform::ScreenSleep::Allowed());
    ++waits;
    // Some empty waits first, as a real queue has while the window is away.
    if (waits % 3 != 0) return false;
    return Next(event, true);
  }
  bool Minimised() const override { return false; }

  std::vector<std::int64_t> framesSeenWhilePaused;
  std::vector<bool> sleepAllowedWhileRunning;
  std::vector<bool> sleepAllowedWhilePaused;

 private:
  // Looks only at the front of the script, so events come out in the order written and one set for
  // a late frame holds back those behind it. The event is reset first, leaving every field but the
  // type at its default.
  bool Next(WindowEvent& event, bool any = false) {
    if (script.empty() || (!any && script.front().atFrame > engine.Time().FrameCount())) return false;
    event = WindowEvent{};
    event.type = script.front().type;
    script.pop_front();
    return true;
  }
  const platform::Engine& engine;
  std::deque<Step> script;
  int waits = 0;
};

TEST(WindowRunner, FocusLossPausesTheGameUntilTheWindowIsBack) {
  platform::Engine engine;
  auto& listener = engine.CreateObject("Listener").AddComponent<PauseListener>();
  ScriptedEvents events(engine, {{3, Type::FocusLost}, {3, Type::FocusGained}});
  WindowRunner runner(engine, events, {10});
  EXPECT_EQ(runner.Run({}), WindowRunner::End::Done);
  EXPECT_EQ(engine.Time().FrameCount(), 10);
  EXPECT_EQ(listener.calls, (std::vector<bool>{true, false}));
  // Without this, an empty list would let the loop below pass with nothing checked.
  ASSERT_FALSE(events.framesSeenWhilePaused.empty());
  for (std::int64_t frame : events.framesSeenWhilePaused) EXPECT_EQ(frame, 3) << "no frame runs while paused";
  EXPECT_THAT(events.sleepAllowedWhileRunning, ::testing::Each(false)) << "the screen stays awake in front";
  EXPECT_THAT(events.sleepAllowedWhilePaused, ::testing::Each(true)) << "and may sleep while the game is away";
  EXPECT_TRUE(platform::ScreenSleep::Allowed()) << "given back when the loop ends";
}

TEST(WindowRunner, ClosingEndsTheRunAndAStopRequestIsHeardWhilePaused) {
  platform::Engine engine;
  ScriptedEvents closing(engine, {{4, Type::CloseRequested}});
  EXPECT_EQ(WindowRunner(engine, closing, {}).Run({}), WindowRunner::End::Closed);
  EXPECT_EQ(engine.Time().FrameCount(), 4);

  // After the one Minimised event the script is empty, so nothing can bring the window back. The
  // stop callback, true on its sixth call, is what ends the run.
  ScriptedEvents away(engine, {{0, Type::Minimised}});
  int asked = 0;
  EXPECT_EQ(WindowRunner(engine, away, {}).Run([&] { return ++asked > 5; }), WindowRunner::End::Stopped);
  EXPECT_FALSE(engine.Paused()) << "the runner hands the game back unpaused";
}

TEST(WindowRunner, SavesTheWindowsPlaceOnceADragHasEndedAndWhenTheLoopEnds) {
  platform::Engine engine;
  std::deque<ScriptedEvents::Step> script;
  // A drag, then a resize a few frames later: each a burst of events.
  for (int i = 0; i < 20; ++i) script.push_back({2, Type::Moved});
  for (int i = 0; i < 20; ++i) script.push_back({6, i % 2 ? Type::Resized : Type::FullscreenToggled});
  ScriptedEvents events(engine, script);
  WindowRunner::Settings settings{10};
  // With no delay a save is due as soon as a burst is over, so the test depends on frames and not
  // on the clock.
  settings.placeSaveDelay = std::chrono::milliseconds{0};
  WindowRunner runner(engine, events, settings);
  std::vector<std::int64_t> savedAt;
  runner.SetPlaceSaver([&] { savedAt.push_back(engine.Time().FrameCount()); });
  EXPECT_EQ(runner.Run({}), WindowRunner::End::Done);
  EXPECT_EQ(savedAt, (std::vector<std::int64_t>{2, 6, 10})) << "once per burst, and once at the end";

  // Within the delay nothing is saved while running: only the end saves.
  ScriptedEvents moving(engine, {{1, Type::Moved}, {2, Type::Moved}});
  // The engine already stands at frame 10, so the limit becomes 15 and both moves, set for frames
  // 1 and 2, are due at once.
  WindowRunner patient(engine, moving, {engine.Time().FrameCount() + 5});
  savedAt.clear();
  patient.SetPlaceSaver([&] { savedAt.push_back(engine.Time().FrameCount()); });
  patient.Run({});
  EXPECT_EQ(savedAt.size(), 1u);
}

TEST(WindowRunner, EscapeReachesTheGameAndTheFullscreenSwitchStaysInStepWithTheWindow) {
  platform::Engine engine;
  std::vector<platform::Key> keys;
  platform::KeyInput::Of(engine).Pressed.Subscribe([&](platform::Key key) { keys.push_back(key); });
  platform::DisplayMode& mode = platform::DisplayMode::Of(engine);
  std::vector<bool> heard;
  mode.Changed.Subscribe([&](bool on) { heard.push_back(on); });

  // F11: the window switched itself, and the game hears of it.
  ScriptedEvents events(engine, {{2, Type::Escape}, {3, Type::FullscreenToggled}});
  // Puts the window's own state at fullscreen before the run; the scripted toggle event only tells
  // the runner to look at it.
  events.SetFullscreen(true);
  WindowRunner::Settings settings{5};
  settings.placeSaveDelay = std::chrono::milliseconds{0};
  int saves = 0;
  WindowRunner first(engine, events, settings);
  first.SetPlaceSaver([&] { ++saves; });
  first.Run({});
  EXPECT_EQ(keys, std::vector<platform::Key>{platform::Key::Escape});
  EXPECT_TRUE(mode.Fullscreen());
  EXPECT_EQ(heard, std::vector<bool>{true});

  // The options menu asks; the window applies it at its next turn and keeps it like F11.
  mode.RequestFullscreen(false);
  saves = 0;
  // The limit counts from the engine's start: after the 5 frames of the first run it has to be 8
  // for three more.
  settings.frames = engine.Time().FrameCount() + 3;
  WindowRunner second(engine, events, settings);
  second.SetPlaceSaver([&] { ++saves; });
  second.Run({});
  // The script is used up by now, so the change can only come from the request made through
  // DisplayMode.
  EXPECT_FALSE(events.Fullscreen());
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
  EXPECT_EQ(saves, 2) << "once when applied, once at the end";
}

}  // namespace
}  // namespace app

/*
 * Runs countdown timers in a test world that is stepped frame by frame, and compares what each
 * timer writes to its text, its fill image, its Elapsed event and the key-value store. Most tests
 * build a TimerObject, start a countdown, step frames and then read the recorded outputs. A
 * running countdown keeps a record under "Timer" plus the timer's id, so the store shows whether
 * it could be resumed. The restart test builds three engines in turn over one database file,
 * because only a file carries the record from one engine to the next.
 */
#include "runtime/Timer.h"

#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/SceneObject.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>

namespace {

using testing_support::LogCapture;
using testing_support::TestWorld;
using Utilities::Timer;
using OutputType = Utilities::Timer::OutputType;

// Keeps the last text written. Being a component as well as an output lets the timer pick it up
// from its own object without being handed it.
class TextOut : public platform::Component, public Timer::ITextOutput {
 public:
  static constexpr std::string_view TypeName = "TimerTestText";
  void SetTimerText(std::string_view value) override { text = value; }
  std::string text;
};

class FillOut : public platform::Component, public Timer::IFillOutput {
 public:
  static constexpr std::string_view TypeName = "TimerTestFill";
  void SetTimerFill(float value) override { fill = value; }
  // -1 lies outside the 0 to 1 range of a fill, so an output that was never written can't be
  // mistaken for an empty one.
  float fill = -1;
};

// A timer with its text on its own object and its fill image on a child, as a row button has
// it, woken after its designer fields are set.
struct TimerObject {
  // Builds the object switched off, so the timer doesn't wake until the last line, when both
  // outputs and both fields are in place. Under an inactive parent that last line doesn't wake it
  // either; it then wakes when the parent is activated.
  explicit TimerObject(platform::Engine& engine, const std::string& id = "Booster", bool reversedFill = false,
                       platform::SceneObject* parent = nullptr)
      : object(engine.CreateObject("Timer", parent)) {
    object.SetActive(false);
    text = &object.AddComponent<TextOut>();
    platform::SceneObject& image = engine.CreateObject("Fill", &object);
    fill = &image.AddComponent<FillOut>();
    engine.CreateObject("Deeper", &image).AddComponent<FillOut>();  // not a direct child: never taken
    timer = &object.AddComponent<Timer>();
    const auto fields = Timer::Fields();
    // Fields are reached by position: 0 is the id, which also forms the store key, and 1 is the
    // reversed fill. A change to their order in Timer has to be followed here.
    timer->*(std::get<0>(fields).member) = id;
    timer->*(std::get<1>(fields).member) = reversedFill;
    object.SetActive(true);
  }

  // The engine creates the objects and components; this struct only refers to them, so letting it
  // go out of scope destroys nothing.
  platform::SceneObject& object;
  TextOut* text = nullptr;
  FillOut* fill = nullptr;
  Timer* timer = nullptr;
};

class TimerTest : public ::testing::Test {
 protected:
  platform::KeyValueStore& Store() { return world.Engine().Store(); }
  // googletest builds a new fixture for each test, so each one starts with its own world.
  TestWorld world;
};

TEST_F(TimerTest, CountsDownOnGameTimeShowingItsTextAndEndsOnceAtExactlyZero) {
  TimerObject t(world.Engine());
  world.Step();
  EXPECT_FALSE(t.object.ActiveSelf()) << "the text is hidden until a countdown runs";

  t.timer->StartTimer(1.0f, OutputType::Seconds);
  int elapsed = 0;
  t.timer->Elapsed.Subscribe([&] { ++elapsed; });
  EXPECT_TRUE(t.object.ActiveSelf());
  EXPECT_TRUE(t.timer->IsActivated());
  EXPECT_TRUE(Store().HasKey("TimerBooster"));

  // Thirty frames of 1/60 s take 0.5 s off the one second started.
  world.Step(30);
  EXPECT_NEAR(t.timer->CurrentTime(), 0.5f, 1e-4f);
  EXPECT_EQ(t.text->text, "1");  // rounded up
  EXPECT_EQ(t.timer->DisplayText(), "1");

  ASSERT_TRUE(world.RunUntil([&] { return elapsed > 0; }, 1.0));
  EXPECT_EQ(t.timer->CurrentTime(), 0.0f);
  EXPECT_FALSE(t.timer->IsActivated());
  EXPECT_FALSE(t.object.ActiveSelf());
  EXPECT_EQ(t.fill->fill, 0.0f);
  EXPECT_FALSE(Store().HasKey("TimerBooster"));
  // The timer hid its object at zero. It has to be active again for these frames to have a chance
  // of raising Elapsed a second time.
  t.object.SetActive(true);
  world.Step(10);
  EXPECT_EQ(elapsed, 1);
}

TEST_F(TimerTest, ZeroSecondsEndsOnTheNextFrameAndAStopNeverRaises) {
  TimerObject zero(world.Engine(), "Zero");
  zero.timer->StartTimer(0);
  int elapsed = 0;
  // Subscribing after the start is early enough even for zero seconds, because the end is raised
  // by the next frame and not inside StartTimer.
  zero.timer->Elapsed.Subscribe([&] { ++elapsed; });
  world.Step();
  EXPECT_EQ(elapsed, 1);

  TimerObject stopped(world.Engine(), "Stopped");
  stopped.timer->StartTimer(0.5f);
  int stoppedElapsed = 0;
  stopped.timer->Elapsed.Subscribe([&] { ++stoppedElapsed; });
  // A few frames first, so that there is a written text to compare with after the stop.
  world.Step(3);
  const std::string shown = stopped.text->text;
  stopped.timer->StopTimer();
  // One second is twice the length started, so a countdown that had gone on would have raised its
  // event by now.
  world.RunFor(1);
  EXPECT_EQ(stoppedElapsed, 0);
  EXPECT_FALSE(stopped.timer->IsActivated());
  EXPECT_TRUE(stopped.object.ActiveSelf()) << "the display stays as it was";
  EXPECT_EQ(stopped.text->text, shown);
  EXPECT_FALSE(Store().HasKey("TimerStopped")) << "a stopped countdown is not resumed after a restart";
}

TEST_F(TimerTest, FillShowsTheShareLeftOfTheWholeSecondsStarted) {
  TimerObject plain(world.Engine(), "Plain");
  TimerObject reversed(world.Engine(), "Reversed", true);
  for (TimerObject* t : {&plain, &reversed}) {
    t->timer->StartTimer(10);
    // With 4 of 10 seconds left, one frame brings the time to about 3.983. The plain fill is then
    // about 0.398 and the reversed one about 0.602, which is why both bounds are so tight.
    t->timer->SetCurrentTime(4);
  }
  world.Step();
  EXPECT_LT(plain.fill->fill, 0.4f);
  EXPECT_GT(plain.fill->fill, 0.39f);
  EXPECT_GT(reversed.fill->fill, 0.6f);
  EXPECT_LT(reversed.fill->fill, 0.61f);
  EXPECT_EQ(plain.timer->FillAmount(), plain.fill->fill);

  // Under a whole second there is no length to measure against: full, never NaN.
  plain.timer->StartTimer(0.5f);
  world.Step();
  EXPECT_EQ(plain.fill->fill, 1.0f);
  plain.timer->StartTimer(10.7f);  // longer than the whole seconds it is measured against
  // The whole length is 10, so after one frame the share would be about 10.68 / 10; it is capped
  // at 1.
  world.Step();
  EXPECT_EQ(plain.fill->fill, 1.0f);
}

TEST_F(TimerTest, TheMultiplierScalesTheCountdownAndNeverGoesBelowZero) {
  TimerObject t(world.Engine());
  t.timer->StartTimer(10);
  t.timer->SetMultiplier(2);
  t.timer->SetMultiplier(-1);       // ignored
  // 2 - 3 gives -1, and the change is dropped as a whole: the multiplier stays 2 and is not cut to
  // 0.
  t.timer->IncreaseMultiplier(-3);  // would be negative: ignored
  EXPECT_EQ(t.timer->Multiplier(), 2);
  // One second at twice the speed takes 2 off the 10 started.
  world.RunFor(1);
  EXPECT_NEAR(t.timer->CurrentTime(), 8, 1e-3f);

  // 2 - 2 is exactly 0, which is accepted: the countdown stands still.
  t.timer->IncreaseMultiplier(-2);
  world.RunFor(1);
  EXPECT_NEAR(t.timer->CurrentTime(), 8, 1e-3f) << "held at 0";

  t.timer->StartTimer(10);
  EXPECT_EQ(t.timer->Multiplier(), 1) << "every start resets it";
}

TEST_F(TimerTest, ExtraTextFollowsTheTimeAndAHandedInTextIsReleasedUnchangedAtTheEnd) {
  TimerObject t(world.Engine());
  t.timer->StartTimer(125, std::string(" left"), OutputType::All);
  // 125 seconds are 2 minutes and 5 seconds; the extra text is put straight after the time, so its
  // leading space is part of what the caller passes.
  world.Step();
  EXPECT_EQ(t.text->text, "02:05 left");
  t.timer->StartTimer(59, OutputType::Adaptive);  // the extra text stays for later countdowns
  world.Step();
  EXPECT_EQ(t.text->text, "59s left");

  platform::SceneObject& label = world.Engine().CreateObject("Label");
  label.SetActive(false);
  TextOut& handed = label.AddComponent<TextOut>();
  // The handed-in text replaces the timer's own for this one countdown, and its object is switched
  // on by the start.
  t.timer->StartTimer(0.5f, handed, OutputType::Seconds);
  EXPECT_TRUE(label.ActiveSelf()) << "shown for the countdown";
  const std::string ownText = t.text->text;
  ASSERT_TRUE(world.RunUntil([&] { return !t.timer->IsActivated(); }, 1));
  // The zero is written before the text is released, so the label doesn't stay on "1 left".
  EXPECT_EQ(handed.text, "0 left");
  EXPECT_TRUE(label.ActiveSelf()) << "left as it is on screen";
  EXPECT_EQ(t.text->text, ownText) << "the timer's own text is not written meanwhile";

  // A start without a text goes back to the timer's own output, so the label must keep its last
  // value.
  t.timer->StartTimer(5);
  world.Step();
  EXPECT_EQ(handed.text, "0 left") << "released";
}

TEST_F(TimerTest, TimeReadsInItsOutputType) {
  struct Case {
    float seconds;
    OutputType type;
    const char* text;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Seconds are rounded up first, so 0.2 reads 1 and 9.5 reads 10. Adaptive shows just the largest
  // unit and drops the rest: 150 s is "2m". All adds hours once there is at least one. Negative
  // and NaN times read as zero, and a time too large for an int stops at 2147483647.
  const Case cases[] = {
      {125, OutputType::Seconds, "125"},
      {0.2f, OutputType::Seconds, "1"},
      {0, OutputType::Seconds, "0"},
      {3700, OutputType::Adaptive, "1h"},
      {150, OutputType::Adaptive, "2m"},
      {59, OutputType::Adaptive, "59s"},
      {65, OutputType::All, "01:05"},
      {3725, OutputType::All, "01:02:05"},
      {9.5f, OutputType::All, "00:10"},
      {360000, OutputType::All, "100:00:00"},
      {-3, OutputType::Seconds, "0"},
      {nan, OutputType::All, "00:00"},
      {1e20f, OutputType::Seconds, "2147483647"},
  };
  for (const Case& c : cases) EXPECT_EQ(Timer::TimeContainer(c.seconds, c.type).ToString(), c.text) << c.seconds;

  EXPECT_THROW(Timer::TimeContainer(5, static_cast<OutputType>(7)).ToString(), std::out_of_range);
  TimerObject t(world.Engine());
  // A bad output type has to be refused before the start changes anything: no running countdown
  // and no record may be left behind.
  EXPECT_THROW(t.timer->StartTimer(5, static_cast<OutputType>(-1)), std::out_of_range);
  EXPECT_FALSE(t.timer->IsActivated());
  EXPECT_FALSE(Store().HasKey("TimerBooster"));
}

TEST_F(TimerTest, ATimerStartedBeforeItsObjectFirstWakesKeepsRunningWhenItWakes) {
  platform::SceneObject& row = world.Engine().CreateObject("Row");
  row.SetActive(false);
  // The row is inactive, so the object's own activation doesn't wake the timer yet and StartTimer
  // comes before its first wake.
  TimerObject t(world.Engine(), "Booster", false, &row);
  t.timer->StartTimer(5);
  // A timer that wakes idle hides its object. This one has a countdown running and must keep both
  // it and its object.
  row.SetActive(true);
  EXPECT_TRUE(t.object.ActiveInHierarchy());
  world.Step();
  EXPECT_TRUE(t.timer->IsActivated());
  EXPECT_EQ(t.text->text, "5");
}

// ---- the stored record ---------------------------------------------------------------------

TEST_F(TimerTest, TheRecordHoldsTheStartAndElapseDatesOfTheGameClock) {
  // Moves the game clock off zero, so a start date that was never filled in would be noticed.
  world.RunFor(2);
  TimerObject t(world.Engine());
  t.timer->StartTimer(10.9f);
  const auto record = nlohmann::json::parse(Store().GetString("TimerBooster"));
  const auto start = record.at("StartDate").get<std::uint64_t>();
  // Dates are in milliseconds, so two seconds read as 2000; the margin of 20 is a little more than
  // one frame.
  EXPECT_NEAR(static_cast<double>(start), 2000, 20);
  // The length is stored in whole seconds: 10.9 becomes 10000 ms.
  EXPECT_EQ(record.at("ElapseDate").get<std::uint64_t>(), start + 10000);
  EXPECT_TRUE(record.at("IsStarted").get<bool>());
  EXPECT_EQ(record.at("Id").get<std::string>(), "Booster");
}

TEST(TimerRestart, ACountdownResumesAfterARestartWithTheTimeItHasLeft) {
  // The process id in the name keeps test runs at the same time out of each other's file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("oreworks-timer-" + std::to_string(::getpid()) + ".sqlite3");
  std::filesystem::remove(file);
  // A fixed date in place of the real time makes the gaps between the three sessions exact. Each
  // session has its own scope, so its engine is gone before the next one opens the file.
  const auto start = std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 50);
  {
    platform::EngineConfig config;
    config.store = platform::KeyValueStore::OpenFile(file);
    config.startTime = start;
    platform::Engine engine(std::move(config));
    TimerObject t(engine);
    t.timer->StartTimer(10);
    engine.Frame(1.0f / 60);
  }
  {
    platform::EngineConfig config;
    config.store = platform::KeyValueStore::OpenFile(file);
    config.startTime = start + std::chrono::seconds(4);  // four seconds away
    platform::Engine engine(std::move(config));
    TimerObject t(engine);
    // The record still ends 10 s after the first start and 4 s have passed, so 6 are left.
    EXPECT_TRUE(t.timer->ResumeTimer(OutputType::Seconds));
    EXPECT_NEAR(t.timer->CurrentTime(), 6, 1e-3f);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(t.text->text, "6");
    EXPECT_NEAR(t.fill->fill, 0.6f, 0.003f) << "measured against the whole countdown";
    EXPECT_FALSE(t.timer->ResumeTimer()) << "already running";
  }
  {
    platform::EngineConfig config;
    config.store = platform::KeyValueStore::OpenFile(file);
    config.startTime = start + std::chrono::seconds(60);  // ran out while closed
    platform::Engine engine(std::move(config));
    TimerObject t(engine);
    // The end date has passed by 50 s: nothing is resumed, and the used-up record is removed.
    EXPECT_FALSE(t.timer->ResumeTimer());
    EXPECT_FALSE(engine.Store().HasKey("TimerBooster"));
    EXPECT_FALSE(t.timer->IsActivated());
  }
  std::filesystem::remove(file);
  // SQLite can leave these two companion files beside a database in write-ahead mode.
  std::filesystem::remove(file.string() + "-wal");
  std::filesystem::remove(file.string() + "-shm");
}

TEST_F(TimerTest, AnUnreadableRecordIsRemovedWithAWarningAndTheTimerStartsClean) {
  // Each text fails in its own way: not JSON, JSON but no object, a negative date, a date given as
  // text, and a missing IsStarted.
  const char* broken[] = {
      "{not json",
      "[1, 2]",
      R"({"StartDate": -5, "ElapseDate": 10, "IsStarted": true})",
      R"({"StartDate": 1, "ElapseDate": "soon", "IsStarted": true})",
      R"({"StartDate": 1, "ElapseDate": 2})",
  };
  for (const char* text : broken) {
    Store().SetString("TimerBroken", text);
    // Capturing starts before the timer is built, because the record is read, and the warning
    // given, while it wakes.
    LogCapture log;
    TimerObject t(world.Engine(), "Broken");
    EXPECT_EQ(log.Count("cannot be read"), 1) << text;
    EXPECT_FALSE(Store().HasKey("TimerBroken")) << text;
    EXPECT_FALSE(t.timer->Data().IsStarted);
    EXPECT_FALSE(t.timer->ResumeTimer());
    t.timer->StartTimer(3);
    world.Step();
    EXPECT_EQ(t.text->text, "3") << text;
    // Removes this round's timer before the next one is built, as they all share the id "Broken".
    world.Engine().Destroy(t.object);
    world.Step();
  }
}

}  // namespace

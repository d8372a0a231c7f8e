// A countdown shown in the interface: its time in a text on its own object, its share left in a
// filled image on a child, headless.
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "runtime/Timer.h"
#include "runtime/TimerFill.h"
#include "runtime/TimerText.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace Utilities {
namespace {

using platform::SceneObject;
using testing_support::LogCapture;
using testing_support::TestWorld;

// Joins the timer to a real Text and Image through TimerText and TimerFill. The engine owns the
// objects; the pointers are kept so that tests can compare what is on screen with what the timer
// reports.
class TimerUiTest : public ::testing::Test {
 protected:
  // A booster button's countdown, put together as the scene loader does: inactive while its
  // components are added, so the timer finds its outputs when it wakes.
  TimerUiTest() {
    platform::Engine& engine = world.Engine();
    SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<platform::ui::Canvas>();
    timerObject = &engine.CreateObject("Countdown", &canvas);
    timerObject->SetActive(false);
    timerObject->AddComponent<platform::ui::RectTransform>();
    text = &timerObject->AddComponent<platform::ui::Text>();
    timerObject->AddComponent<TimerText>();
    SceneObject& fillObject = engine.CreateObject("Fill", timerObject);
    fillObject.AddComponent<platform::ui::RectTransform>();
    image = &fillObject.AddComponent<platform::ui::Image>();
    image->SetType(platform::ui::ImageType::Filled);
    fillObject.AddComponent<TimerFill>();
    timer = &timerObject->AddComponent<Timer>();
    timerObject->SetActive(true);
    // One frame lets the idle timer hide its object, which is the state the first test starts
    // from.
    world.Step();
  }

  TestWorld world;
  SceneObject* timerObject = nullptr;
  platform::ui::Text* text = nullptr;
  platform::ui::Image* image = nullptr;
  Timer* timer = nullptr;
};

TEST_F(TimerUiTest, CountdownShowsItsTextAndFillFrameByFrame) {
  EXPECT_FALSE(timerObject->ActiveSelf()) << "hidden until a countdown runs";
  timer->StartTimer(3.0f, " left", Timer::OutputType::Seconds);
  int elapsed = 0;
  timer->Elapsed.Subscribe([&] { ++elapsed; });
  EXPECT_TRUE(timerObject->ActiveSelf());

  // Starts at a full image, so the very first frame is held to the shrinking rule too.
  float lastFill = 1.0f;
  int frames = 0;
  // The frame limit is more than twice what three seconds need, so a countdown that never ends
  // fails the test and doesn't hang it.
  while (elapsed == 0 && frames < 400) {
    world.Step();
    ++frames;
    // Checked after every step, the last one included, so text and image may not lag a frame
    // behind the timer.
    ASSERT_EQ(text->GetText(), timer->DisplayText()) << "frame " << frames;
    ASSERT_EQ(image->FillAmount(), timer->FillAmount()) << "frame " << frames;
    ASSERT_LE(image->FillAmount(), lastFill) << "the fill only shrinks; frame " << frames;
    lastFill = image->FillAmount();
    if (frames == 1) {
      EXPECT_EQ(text->GetText(), "3 left");
      // One frame is 1/60 s of 3 s, so the fill drops to about 0.9944.
      EXPECT_NEAR(image->FillAmount(), 1.0f - TestWorld::FrameTime / 3, 1e-4f);
    }
    // Ninety frames are 1.5 s, half of the countdown.
    if (frames == 90) {
      EXPECT_EQ(text->GetText(), "2 left") << "1.5 s left reads as 2 s";
      EXPECT_NEAR(image->FillAmount(), 0.5f, 1e-3f);
    }
  }
  EXPECT_EQ(elapsed, 1);
  // 3 s at 60 frames a second make 180; one frame either way allows for rounding in the summed
  // frame times.
  EXPECT_NEAR(frames, 180, 1);
  EXPECT_EQ(text->GetText(), "0 left");
  EXPECT_EQ(image->FillAmount(), 0.0f);
  EXPECT_FALSE(timerObject->ActiveSelf()) << "hidden again at zero";
}

// An output without a picture must neither fail nor fill the log, since a timer writes to it on
// every frame.
TEST(TimerUiOutputs, WithoutTheirPictureTheOutputsDropTheValueAndWarnOnce) {
  LogCapture log;
  TestWorld world;
  SceneObject& o = world.Engine().CreateObject("Bare");
  TimerText& textOut = o.AddComponent<TimerText>();
  TimerFill& fillOut = o.AddComponent<TimerFill>();
  textOut.SetTimerText("5");
  // A second value on the same output must not add a second warning, hence the exact counts below.
  textOut.SetTimerText("4");
  fillOut.SetTimerFill(0.5f);
  fillOut.SetTimerFill(0.4f);
  EXPECT_EQ(log.Count("TimerText on object \"Bare\": no Text"), 1);
  EXPECT_EQ(log.Count("TimerFill on object \"Bare\": no Image"), 1);

  // Added later, the picture is found then.
  auto& text = o.AddComponent<platform::ui::Text>();
  auto& image = o.AddComponent<platform::ui::Image>();
  textOut.SetTimerText("3");
  fillOut.SetTimerFill(0.3f);
  EXPECT_EQ(text.GetText(), "3");
  EXPECT_EQ(image.FillAmount(), 0.3f);
}

}  // namespace
}  // namespace Utilities

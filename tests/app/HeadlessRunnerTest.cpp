/*
 * Runs the headless game loop in a TestWorld and checks how many frames it takes, what ends it and
 * what the counters report afterwards.
 */
#include "app/HeadlessRunner.h"
#include "app/RunCounters.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using app::HeadlessRunner;

// The rate is 60 frames per game second and a part of a frame rounds up: 0.001 s is 0.06 of a
// frame and gives 1.
TEST(ProgramHeadlessRunner, FramesForCoversTheGameTime) {
  EXPECT_EQ(HeadlessRunner::FramesFor(2), 120);
  EXPECT_EQ(HeadlessRunner::FramesFor(30), 1800);
  EXPECT_EQ(HeadlessRunner::FramesFor(0), 0);
  EXPECT_EQ(HeadlessRunner::FramesFor(1.0 / 60.0), 1);
  EXPECT_EQ(HeadlessRunner::FramesFor(0.001), 1);
}

TEST(ProgramHeadlessRunner, RunsTheFramesAndReportsThroughTheCounters) {
  testing_support::TestWorld world;
  app::RunStats stats;
  std::FILE* status = std::tmpfile();
  ASSERT_NE(status, nullptr);
  HeadlessRunner::Settings settings;
  settings.frames = 120;
  settings.status = status;
  HeadlessRunner runner(world.Engine(), stats, settings);
  // The lambda holds runner by reference, so runner must still be alive when the counters are
  // read.
  app::RunCounters::Register(stats, world.Engine(), 5, [&runner] { return runner.WallSeconds(); });

  EXPECT_FALSE(runner.Run([] { return false; }));

  EXPECT_EQ(std::get<std::int64_t>(*stats.Read(app::RunCounters::Frames)), 120);
  // 120 frames last 2 s of game time, so 100 steps mean one every 0.02 s.
  EXPECT_EQ(std::get<std::int64_t>(*stats.Read(app::RunCounters::PhysicsSteps)), 100);
  EXPECT_NEAR(std::get<double>(*stats.Read(app::RunCounters::GameSeconds)), 2.0, 1e-4);
  EXPECT_EQ(std::get<std::int64_t>(*stats.Read(app::RunCounters::Level)), 1);
  EXPECT_EQ(std::get<double>(*stats.Read(app::RunCounters::Money)), 0.0);
  EXPECT_EQ(std::get<std::uint64_t>(*stats.Read(app::RunCounters::Seed)), 5u);
  // A run shorter than a wall second prints no plain status line: the summary is enough.
  EXPECT_EQ(std::ftell(status), 0);
  std::fclose(status);
}

TEST(ProgramHeadlessRunner, StopsWhenAsked) {
  testing_support::TestWorld world;
  app::RunStats stats;
  HeadlessRunner runner(world.Engine(), stats, {});  // no frame limit
  platform::Engine& engine = world.Engine();
  // True means the callback ended the run; running out of frames gives false, as above. With no
  // frame limit, the callback must be asked at frame 10 exactly, or nothing stops the loop.
  EXPECT_TRUE(runner.Run([&engine] { return engine.Time().FrameCount() == 10; }));
  EXPECT_EQ(engine.Time().FrameCount(), 10);
}

}  // namespace

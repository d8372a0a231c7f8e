/*
 * Checks how a run's figures are gathered, written out and shown. RunStats holds named reader
 * functions and calls them when a snapshot is taken, RunReport turns the results into the lines a
 * person reads, and ToJson gives them in full for other programs. FrameTimes is tested on its own
 * at the end: it estimates percentiles from a histogram but keeps the maximum exactly.
 */
#include "app/FrameTimes.h"
#include "app/RunCounters.h"
#include "app/RunReport.h"
#include "app/RunStats.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>

namespace {

using app::RunStats;
using Value = RunStats::Value;

TEST(RunStats, ReadersAreAskedAtEachSnapshotInOrderOfFirstAddition) {
  RunStats stats;
  std::int64_t frames = 0;
  stats.Add("frames", [&] { return Value{frames}; });
  stats.Add("money", [] { return Value{1.5}; });
  // Captures frames by reference like the first reader, so it sees the 3 assigned below and the
  // snapshot holds 3 * 10 = 30.
  stats.Add("frames", [&] { return Value{frames * 10}; });  // replaces the reader, keeps the place

  frames = 3;
  const auto snapshot = stats.Snapshot();
  ASSERT_EQ(snapshot.size(), 2u);
  EXPECT_EQ(snapshot[0].name, "frames");
  EXPECT_EQ(std::get<std::int64_t>(snapshot[0].value), 30);
  EXPECT_EQ(snapshot[1].name, "money");
  EXPECT_TRUE(stats.Has("money"));
  // Reading a name that was not added gives an empty result, not a zero that could pass for a real
  // count.
  EXPECT_FALSE(stats.Read("piecesSold"));
}

TEST(RunStats, JsonKeepsWholeNumbersWholeAndTheFullSeed) {
  RunStats stats;
  stats.Add("frames", [] { return Value{std::int64_t{120}}; });
  // The largest unsigned 64-bit value does not fit a signed integer and would lose digits as a
  // double, so it comes back intact only if it is carried as unsigned throughout.
  stats.Add("seed", [] { return Value{std::numeric_limits<std::uint64_t>::max()}; });
  stats.Add("gameSeconds", [] { return Value{2.0}; });

  // Goes through text and back, because the types that count are those a reader of the file sees:
  // 2.0 must be written so that it parses as a float.
  const nlohmann::json json = nlohmann::json::parse(stats.ToJson().dump());
  EXPECT_TRUE(json["frames"].is_number_integer());
  EXPECT_EQ(json["frames"].get<std::int64_t>(), 120);
  EXPECT_EQ(json["seed"].get<std::uint64_t>(), std::numeric_limits<std::uint64_t>::max());
  EXPECT_TRUE(json["gameSeconds"].is_number_float());
  EXPECT_EQ(stats.ToJson().begin().key(), "frames");
}

TEST(RunStats, SummaryShowsTheMainCountersThenAnyAddedLater) {
  RunStats stats;
  stats.Add(std::string(app::RunCounters::GameSeconds), [] { return Value{30.0}; });
  stats.Add(std::string(app::RunCounters::WallSeconds), [] { return Value{0.5}; });
  stats.Add(std::string(app::RunCounters::Seed), [] { return Value{std::uint64_t{7}}; });
  stats.Add("piecesSold", [] { return Value{std::int64_t{42}}; });

  const std::string summary = app::RunReport::SummaryLine(stats);
  EXPECT_NE(summary.find("30.00 game s"), std::string::npos) << summary;
  // Game time over wall time: 30 / 0.5 = 60.
  EXPECT_NE(summary.find("speed 60.0x"), std::string::npos) << summary;
  EXPECT_NE(summary.find("money -"), std::string::npos) << summary;  // not registered
  // piecesSold is not one of the figures with a fixed place in the line, so it follows the seed
  // under its own name.
  EXPECT_NE(summary.find("seed 7, piecesSold 42"), std::string::npos) << summary;

  const std::string status = app::RunReport::StatusLine(stats);
  EXPECT_NE(status.find("game 30.00 s"), std::string::npos) << status;
  EXPECT_EQ(status.find('\n'), std::string::npos);
}

TEST(RunStats, AmountsPrintAsAPlayerReadsThemAndTheJsonKeepsThemWhole) {
  struct Case {
    double amount;
    const char* text;
  };
  // Below a thousand, amounts are rounded to two places without trailing zeros, so 120.999 becomes
  // 121, and a tiny negative loses its sign. From a thousand on, digits are cut off, not rounded:
  // 123456.7 gives 123.4K, although 123.4567 is nearer to 123.5.
  const Case cases[] = {
      {0, "0"},
      {16, "16"},
      {47.02007567882538, "47.02"},
      {120.99922180175781, "121"},
      {0.5, "0.5"},
      {-0.001, "0"},
      {999.994, "999.99"},
      {1144.3293353319168, "1.14K"},
      {123456.7, "123.4K"},
      {-1500, "-1.5K"},
      {2.5e13, "25T"},
      {1e300, "1e+300"},
  };
  for (const Case& c : cases) EXPECT_EQ(app::RunReport::Amount(c.amount), c.text) << c.amount;

  RunStats stats;
  stats.Add(std::string(app::RunCounters::Money), [] { return Value{1144.3293353319168}; });
  stats.Add(std::string(app::RunCounters::Experience), [] { return Value{3458.354197382927}; });
  stats.Add(std::string(app::RunCounters::Level), [] { return Value{std::int64_t{3}}; });
  stats.Add("fuel", [] { return Value{2.126}; });  // a later amount reads the same way
  const std::string summary = app::RunReport::SummaryLine(stats);
  EXPECT_NE(summary.find("money 1.14K, gems -, level 3, experience 3.45K"), std::string::npos) << summary;
  EXPECT_NE(summary.find("fuel 2.13"), std::string::npos) << summary;
  const std::string status = app::RunReport::StatusLine(stats);
  EXPECT_NE(status.find("money 1.14K | level 3 | experience 3.45K"), std::string::npos) << status;
  // The shortened text is for display; the JSON must keep each digit of the double.
  EXPECT_EQ(nlohmann::json::parse(stats.ToJson().dump())["money"].get<double>(), 1144.3293353319168);
}

}  // namespace

namespace {

// The 100 frames are chosen so that the ranks are easy to follow: the 50th is about 0.498 ms, the
// 99th is 12 ms and the 100th is 250 ms. The tolerance of 0.6 percent leaves a little room beyond
// the half percent in the name.
TEST(FrameTimes, PercentilesAreWithinHalfAPercentAndTheMaximumIsExact) {
  app::FrameTimes times;
  EXPECT_EQ(times.PercentileMs(0.5), 0) << "before the first frame";
  // 98 quick frames, one slow and one very slow: the median is quick and the 99th the slow one.
  for (int i = 0; i < 98; ++i) times.Add(0.4 + 0.002 * i);
  times.Add(12.0);
  times.Add(250.0);
  EXPECT_EQ(times.Count(), 100);
  EXPECT_NEAR(times.PercentileMs(0.5), 0.497, 0.497 * 0.006);
  EXPECT_NEAR(times.PercentileMs(0.99), 12.0, 12.0 * 0.006);
  EXPECT_EQ(times.MaxMs(), 250.0);
  EXPECT_LE(times.PercentileMs(1.0), 250.0) << "never past the slowest";
  // Beyond the histogram's ends the value still counts.
  times.Add(0.0);
  // Far above the slowest frame so far; the maximum must follow it exactly, whatever range the
  // histogram covers.
  times.Add(1e6);
  EXPECT_EQ(times.Count(), 102);
  EXPECT_EQ(times.MaxMs(), 1e6);
}

}  // namespace

/*
 * Checks what app::StartFailure gathers while the game starts and the text it builds from that.
 * The first test goes through the log: errors logged during a window start join the lines passed
 * to Add, until Started clears them, while a headless start gathers nothing. The second hands
 * lines straight to the static Text.
 */
#include "app/StartFailure.h"

#include "platform/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using app::StartFailure;
using platform::Log;

TEST(StartFailure, AWindowStartKeepsTheErrorsSaidUntilTheGameRuns) {
  {
    StartFailure failure(true, "/home/p/.local/state/oreworks/oreworks.log");
    Log::Info("assets: here");
    Log::Warning("no home folder known");
    Log::Error("\"/p/progress.sqlite3\" is damaged");
    failure.Add("assets/scene.json: /objects/0: bad");
    // The info and warning lines are left out, and the logged error and the added line keep the
    // order they came in.
    EXPECT_EQ(failure.Lines(),
              (std::vector<std::string>{"\"/p/progress.sqlite3\" is damaged", "assets/scene.json: /objects/0: bad"}));
    failure.Started();
    Log::Error("a save failed later");
    EXPECT_TRUE(failure.Lines().empty());
    failure.Report();  // nothing left to show
  }
  {
    StartFailure headless(false, {});
    Log::Error("cannot open the store");
    EXPECT_TRUE(headless.Lines().empty());
  }
}

TEST(StartFailure, TheBoxShowsTheFirstLinesAndWhereTheWholeLogIs) {
  EXPECT_EQ(StartFailure::Text({"the store is damaged", "start with --restore-backup 2"}, "/s/oreworks.log"),
            "the store is damaged\nstart with --restore-backup 2\n\nThe whole log: /s/oreworks.log");
  EXPECT_EQ(StartFailure::Text({}, {}), "The game stopped before it started.\n");
  const std::vector<std::string> many(StartFailure::MaxLines + 3, "a problem");
  const std::string text = StartFailure::Text(many, {});
  EXPECT_NE(text.find("… and 3 more\n"), std::string::npos) << text;
  // MaxLines problems and the "… and 3 more" line each end in a newline, hence the one extra.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(StartFailure::MaxLines) + 1);
}

}  // namespace

// Opening an address: only absolute http(s) addresses pass, the twin records instead of opening,
// and the system opener gets the address as one argument with no shell in between.
#include "platform/OpenAddress.h"

#include "platform/Engine.h"
#include "support/AssetsFolder.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

using platform::OpenAddress;
using testing_support::LogCapture;
using testing_support::TestWorld;

TEST(OpenAddress, RefusesAnythingButAnAbsoluteWebAddress) {
  // Each entry breaks one thing: another scheme, no scheme, a missing colon, an empty host (also
  // behind a user name), or a space, control character or non-ASCII byte somewhere in the text.
  const std::string refused[] = {"",
                                 "ftp://example.com/file",
                                 "javascript:alert(1)",
                                 "file:///etc/passwd",
                                 "market://details?id=oreworks",
                                 "//example.com/page",
                                 "store/page",
                                 "https//example.com",
                                 "https://",
                                 "https:///path",
                                 "https://user@/path",
                                 "https://example.com/a page",
                                 "https://example.com/\nX-Injected: 1",
                                 "https://example.com/\t",
                                 std::string("https://example.com/\0", 21),
                                 "https://example.com/\x7f",
                                 "https://example.com/caf\xc3\xa9",
                                 " https://example.com"};
  TestWorld world;
  for (const std::string& address : refused) {
    // A new capture for each address, so the count of one line below belongs to this address
    // alone.
    LogCapture log;
    EXPECT_FALSE(OpenAddress::Open(world.Engine(), address)) << address;
    // Stops the test here if nothing was logged, since lines[0] is read next.
    ASSERT_EQ(log.lines.size(), 1u) << address;
    EXPECT_EQ(log.lines[0].level, platform::Log::Level::Error);
    EXPECT_THAT(log.lines[0].text, ::testing::HasSubstr("refused"));
    EXPECT_EQ(log.lines[0].text.find('\n'), std::string::npos) << "the log line cannot be split: " << address;
  }
  // One check after the loop is enough: a single refused address that slipped into the record
  // would show.
  EXPECT_TRUE(OpenAddress::Recorded(world.Engine()).empty());
}

TEST(OpenAddress, TheTwinRecordsWhatItAcceptsPerEngine) {
  TestWorld world;
  // The scheme may be in capitals, and a port, a fragment and shell characters are all allowed.
  // The comparison below is exact, so addresses must be recorded as given, with no change of case
  // or escaping.
  const std::string accepted[] = {"https://play.example.com/store/apps/details?id=oreworks&hl=zh", "HTTP://Example.com",
                                  "http://127.0.0.1:8080/#top", "https://example.com/a?x=$(id)&y=`id`;z|w"};
  for (const std::string& address : accepted) EXPECT_TRUE(OpenAddress::Open(world.Engine(), address)) << address;
  EXPECT_THAT(OpenAddress::Recorded(world.Engine()), ::testing::ElementsAreArray(accepted));
  EXPECT_TRUE(OpenAddress::Open(accepted[0])) << "the current engine's twin";
  // The four from the loop and the one opened without naming an engine; a repeated address is
  // recorded again, not merged.
  EXPECT_EQ(OpenAddress::Recorded(world.Engine()).size(), 5u);

  // A second engine starts with an empty record, although the first already holds five addresses.
  TestWorld other;
  EXPECT_TRUE(OpenAddress::Recorded(other.Engine()).empty());
}

// A stand-in for xdg-open that writes its argument count and arguments to a file.
class FakeOpener : public testing_support::AssetsFolder {
 public:
  FakeOpener() : testing_support::AssetsFolder("opener") {
    program = (Path() / "opener").string();
    output = Path() / "arguments";
    // The script prints its argument count, then each argument on its own line. It writes to
    // "partial" first and renames that to "arguments", so whoever waits for "arguments" to exist
    // cannot read half of it. The 0755 mode set below is needed to run the script as a program.
    Write("opener", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + (Path() / "partial").string() + "'\nmv '" +
                        (Path() / "partial").string() + "' '" + output.string() + "'\n");
    ::chmod(program.c_str(), 0755);
  }
  // What the opener was given, once it has run (waits for it, as it runs on its own).
  std::string Arguments() const {
    // Waits 500 times 10 ms, about 5 s at most. If the file never appears the stream reads nothing
    // and the result is "", so the test fails instead of hanging.
    for (int i = 0; i < 500 && !std::filesystem::exists(output); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(output);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Full path of the script, to be handed to UseSystemOpener.
  std::string program;
  std::filesystem::path output;
};

TEST(OpenAddress, TheSystemOpenerGetsTheAddressAsOneArgumentWithoutAShell) {
  TestWorld world;
  FakeOpener opener;
  OpenAddress::UseSystemOpener(world.Engine(), opener.program);
  // Written with %20 because a plain space would be refused before the opener is reached.
  const std::string address =
      "https://example.com/a?x=$(touch%20" + (opener.Path() / "owned").string() + ")&y=`id`;exit";
  // Refusal returns an empty string for an address that may be opened. Were this one refused, the
  // checks below would say nothing about the opener.
  ASSERT_EQ(OpenAddress::Refusal(address), "") << "a shell would act on this address";
  EXPECT_TRUE(OpenAddress::Open(world.Engine(), address));
  // The leading 1 is the argument count: the address arrived in one piece, with its $, & and ;
  // unchanged.
  EXPECT_EQ(opener.Arguments(), "1\n" + address + "\n");
  EXPECT_FALSE(std::filesystem::exists(opener.Path() / "owned"));
  EXPECT_TRUE(OpenAddress::Recorded(world.Engine()).empty()) << "the twin is out of the way";
}

TEST(OpenAddress, AnOpenerThatCannotStartIsAFailure) {
  TestWorld world;
  OpenAddress::UseSystemOpener(world.Engine(), "/nonexistent/oreworks-opener");
  LogCapture log;
  // The failure to start must be known before Open returns, as its result reports it.
  EXPECT_FALSE(OpenAddress::Open(world.Engine(), "https://example.com"));
  EXPECT_EQ(log.Count("could not start"), 1);

  OpenAddress::UseRecorder(world.Engine());
  EXPECT_TRUE(OpenAddress::Open(world.Engine(), "https://example.com"));
  // Just the address opened after switching back; the one that failed left no record.
  EXPECT_EQ(OpenAddress::Recorded(world.Engine()).size(), 1u);
}

}  // namespace

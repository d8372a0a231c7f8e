// The external host, end to end with the scripted host program: messages go out as lines, its
// answers come back as calls at the frame's input phase, bad lines are skipped, and a host that
// floods, stops reading or dies never stops the game.
#include "platform/host/ExecHost.h"

#include "platform/host/Host.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::ExecHost;
using platform::Host;
using platform::HostCall;
using testing_support::LogCapture;
using testing_support::TestWorld;

// A game whose host is the scripted program, with every call it makes recorded in order. The host
// owns the back end; exec is a plain pointer taken before the move, for asking about the
// connection and the process. The subscription captures this, so an ExecWorld must stay where it
// was built.
struct ExecWorld {
  TestWorld world;
  Host& host = Host::Of(world.Engine());
  ExecHost* exec = nullptr;
  std::vector<HostCall> calls;

  explicit ExecWorld(const std::string& script) {
    // The whole script goes over as a single argument, semicolons and spaces included.
    auto backend = std::make_unique<ExecHost>(OREWORKS_SCRIPTED_HOST, std::vector<std::string>{script});
    exec = backend.get();
    host.SetBackend(std::move(backend));
    host.Called.Subscribe([this](const HostCall& call) { calls.push_back(call); });
  }

  // Frames until the predicate holds; the deadline is real time, since the host runs in it.
  bool FramesUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // The predicate is tested before each frame, so one that already holds steps nothing. The
    // short sleep gives the other process time to run between frames, and a false return means the
    // deadline passed.
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      world.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
};

TEST(ExecHost, ARewardRequestGoesOutAsALineAndItsAnswerComesBackAsACall) {
  ExecWorld w("answer");
  ASSERT_TRUE(w.host.Present());
  w.host.Invoke("OpenSetttingPanel");
  w.host.Invoke("RewardBoostBtn");
  w.host.Invoke("RewardBoostBtn");
  ASSERT_TRUE(w.FramesUntil([&] { return w.calls.size() >= 2; }));
  // Extra frames give a surplus answer the chance to show up before the exact count is checked.
  w.world.Step(5);
  ASSERT_EQ(w.calls.size(), 2u) << "one answer per request, nothing for the interface message";
  for (const HostCall& call : w.calls) {
    EXPECT_EQ(call.method, "GetAndroidMsg");
    EXPECT_EQ(call.argument, "RewardBoostBtn");
  }
  // All three messages count as sent, including the one that gets no answer.
  EXPECT_EQ(w.host.MessagesSent(), 3);
  EXPECT_TRUE(w.exec->Connected());
}

TEST(ExecHost, BadLinesAreLoggedAndSkippedAndGoodOnesAroundThemArrive) {
  // Declared before the world so that it captures from the host's start until after its end.
  LogCapture log;
  ExecWorld w("say CustomReward gem50;garbage;say onMediaIncentived slot 1;say GetAndroidMsg;answer");
  ASSERT_TRUE(w.host.Present());
  // The three say lines arrive unasked; the fourth call needs the request below, which proves the
  // link still works after the bad lines.
  ASSERT_TRUE(w.FramesUntil([&] { return w.calls.size() >= 3; }));
  w.host.Invoke("RewardBonusPanel");
  ASSERT_TRUE(w.FramesUntil([&] { return w.calls.size() >= 4; }));
  w.world.Step(5);
  ASSERT_EQ(w.calls.size(), 4u);
  EXPECT_EQ(w.calls[0].method, "CustomReward");
  EXPECT_EQ(w.calls[0].argument, "gem50");
  EXPECT_EQ(w.calls[1].method, "onMediaIncentived");
  EXPECT_EQ(w.calls[1].argument, "slot 1");  // the argument is everything after the first space
  EXPECT_EQ(w.calls[2].method, "GetAndroidMsg");
  // A line with no space is still a call, with an empty argument.
  EXPECT_EQ(w.calls[2].argument, "");
  EXPECT_EQ(w.calls[3].argument, "RewardBonusPanel");
  EXPECT_TRUE(w.exec->Connected()) << "garbage is skipped, the host stays";

  EXPECT_GE(log.Count("control character"), 2);
  EXPECT_GE(log.Count("not UTF-8"), 1);
  EXPECT_EQ(log.Count("no method DeleteAllData"), 1);
  // GetAndroidMsg is accepted and this spelling is not: method names are case-sensitive.
  EXPECT_EQ(log.Count("no method getandroidmsg"), 1);
  EXPECT_EQ(log.Count("longer than 512 bytes"), 1);
  for (const auto& line : log.lines) EXPECT_EQ(line.text.find('\x1b'), std::string::npos) << "escapes reach the log";
}

TEST(ExecHost, AFloodArrivesWholeAndInOrderOverSeveralFrames) {
  constexpr int Lines = 50000;
  ExecWorld w("flood " + std::to_string(Lines) + ";answer");
  ASSERT_TRUE(w.host.Present());
  int frames = 0;
  ASSERT_TRUE(w.FramesUntil([&] {
    // Counts checks, not frames: the last check steps nothing, so more than 2 checks means at
    // least two frames were stepped.
    ++frames;
    return w.calls.size() >= static_cast<std::size_t>(Lines);
  }));
  EXPECT_GT(frames, 2) << "a flood is spread over frames, not read in one";
  ASSERT_EQ(w.calls.size(), static_cast<std::size_t>(Lines));
  // Each flooded line carries its own index, so sampling 0, 1, 25000 and 49999 along with the
  // exact count would reveal a lost or reordered line.
  for (int i : {0, 1, Lines / 2, Lines - 1}) EXPECT_EQ(w.calls[i].argument, std::to_string(i));
  w.host.Invoke("RewardBoostBtn");
  ASSERT_TRUE(w.FramesUntil([&] { return w.calls.size() > static_cast<std::size_t>(Lines); }));
  EXPECT_EQ(w.calls.back().argument, "RewardBoostBtn");
}

TEST(ExecHost, AHostThatExitsMidGameIsLoggedOnceAndThenDropped) {
  LogCapture log;
  ExecWorld w("answer 1;exit 0");
  ASSERT_TRUE(w.host.Present());
  w.host.Invoke("RewardBoostBtn");
  // Waits for the disconnect rather than for the answer, so the count below shows that the answer
  // was not lost with the connection.
  ASSERT_TRUE(w.FramesUntil([&] { return !w.exec->Connected(); }));
  w.world.Step(3);
  for (int i = 0; i < 5; ++i) w.host.Invoke("RewardBoostBtn");  // to a closed pipe: no SIGPIPE, no answer
  w.world.Step(10);
  ASSERT_EQ(w.calls.size(), 1u) << "the answer written before it left still counts, nothing later";
  EXPECT_EQ(w.calls[0].argument, "RewardBoostBtn");
  EXPECT_EQ(log.Count("is gone"), 1);
  EXPECT_TRUE(w.host.Present()) << "the host object stays; its messages are dropped";
}

// A process that has exited and waits to be reaped.
bool Ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The state letter follows the program name in parentheses, and that name may itself hold a
  // parenthesis, hence the search from the end. In "42 (a) b) Z 1" the last one is followed by a
  // space and then Z. A missing file leaves the text empty and gives false.
  const std::size_t close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
}

TEST(ExecHost, AnAnswerWrittenBeforeTheHostEndedIsPaidEvenIfAWriteFindsItGoneFirst) {
  LogCapture log;
  ExecWorld w("answer 1;exit 0");
  ASSERT_TRUE(w.host.Present());
  const pid_t pid = w.exec->ProcessId();
  w.host.Invoke("RewardBoostBtn");
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // No frame is stepped here, so the answer stays unread in the pipe while the process ends.
  // Reading its state does not reap it.
  while (!Ended(pid) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_TRUE(Ended(pid));
  w.host.Invoke("OpenSetttingPanel");  // finds the pipe closed before the answer is read
  // The failed write alone marks the host as gone; the frames below must still deliver what was
  // left in the pipe.
  EXPECT_FALSE(w.exec->Connected());
  w.world.Step(3);
  ASSERT_EQ(w.calls.size(), 1u);
  EXPECT_EQ(w.calls[0].argument, "RewardBoostBtn");
  EXPECT_EQ(log.Count("is gone"), 1);
}

TEST(ExecHost, TheProgramIsReapedWhenTheGameEnds) {
  pid_t pid = -1;
  {
    ExecWorld w("answer");
    ASSERT_TRUE(w.host.Present());
    pid = w.exec->ProcessId();
    ASSERT_GT(pid, 0);
  }
  int status = 0;
  // Cleared so that an old error cannot pass for this one. ECHILD means the process is no longer a
  // child to wait for; a zombie would return its pid, and one still running would return 0.
  errno = 0;
  EXPECT_EQ(::waitpid(pid, &status, WNOHANG), -1) << "left as a zombie";
  EXPECT_EQ(errno, ECHILD);
}

TEST(ExecHost, AHostThatStopsReadingNeverBlocksTheGame) {
  LogCapture log;
  ExecWorld w("sleep 20000");
  ASSERT_TRUE(w.host.Present());
  // Far more than a pipe holds: a blocking write would hang here.
  const std::string message = "Click" + std::string(400, 's');
  // Each message is 405 bytes, so 2000 of them come to 810,000, against the 65,536 a Linux pipe
  // holds by default.
  for (int i = 0; i < 2000; ++i) w.host.Invoke(message);
  w.world.Step();
  EXPECT_FALSE(w.exec->Connected());
  // Messages after the disconnect are dropped without repeating either log line.
  EXPECT_EQ(log.Count("stopped reading"), 1);
  EXPECT_EQ(log.Count("is gone"), 1);
}

TEST(ExecHost, AMessageThatWouldBreakTheLineProtocolIsNotSent) {
  LogCapture log;
  ExecWorld w("answer");
  ASSERT_TRUE(w.host.Present());
  // Sent as it is, the line break would turn one message into two lines. The next message is
  // refused for its length, 606 characters, and the last shows that a refusal leaves the
  // connection usable.
  w.host.Invoke("RewardA\nGetAndroidMsg RewardB");
  w.host.Invoke("Reward" + std::string(600, 'x'));
  w.host.Invoke("RewardC");
  ASSERT_TRUE(w.FramesUntil([&] { return !w.calls.empty(); }));
  w.world.Step(5);
  ASSERT_EQ(w.calls.size(), 1u);
  EXPECT_EQ(w.calls[0].argument, "RewardC");
  EXPECT_EQ(log.Count("not sent"), 2);
}

TEST(ExecHost, AProgramThatCannotStartGivesItsReasonAndNoHost) {
  const std::string missing = testing::TempDir() + "/no-such-host-program";
  for (const std::string& program : {missing, std::string("")}) {
    TestWorld world;
    Host& host = Host::Of(world.Engine());
    host.SetBackend(std::make_unique<ExecHost>(program));
    // A failed start leaves no host present and Invoke counts nothing, unlike a host that started
    // and died later, which stays present.
    EXPECT_FALSE(host.Present()) << program;
    EXPECT_FALSE(host.StartError().empty()) << program;
    host.Invoke("RewardBoostBtn");
    world.Step(2);
    EXPECT_EQ(host.MessagesSent(), 0);
  }
}

TEST(ExecHost, AProgramIsRunAsAPathWithoutAShell) {
  // A shell would run the part after ';' — as one path, no such program exists.
  const std::string marker = testing::TempDir() + "/host-shell-marker";
  // Clears a marker left by an earlier run, which would otherwise fail the last check; removing a
  // file that does not exist is no error.
  std::filesystem::remove(marker);
  TestWorld world;
  Host& host = Host::Of(world.Engine());
  host.SetBackend(std::make_unique<ExecHost>(std::string(OREWORKS_SCRIPTED_HOST) + "; touch " + marker));
  EXPECT_FALSE(host.Present());
  EXPECT_FALSE(std::filesystem::exists(marker));
}

}  // namespace

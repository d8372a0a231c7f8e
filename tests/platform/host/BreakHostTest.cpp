// The engine's host and the desktop break: no back end means no host at all; a break pays only
// when it is finished, one at a time; the calls reach the game in the frame's input phase.
#include "platform/host/BreakHost.h"

#include "platform/host/Host.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using platform::BreakHost;
using platform::Host;
using platform::HostCall;
using testing_support::LogCapture;
using testing_support::TestWorld;

struct BreakWorld {
  TestWorld world;
  Host& host = Host::Of(world.Engine());
  BreakHost* breakHost = nullptr;
  std::vector<std::string> paid;  // keys of the GetAndroidMsg calls, in order

  BreakWorld() {
    auto backend = std::make_unique<BreakHost>();
    breakHost = backend.get();
    host.SetBackend(std::move(backend));
    host.Called.Subscribe([this](const HostCall& call) {
      if (call.method == "GetAndroidMsg") paid.push_back(call.argument);
    });
  }
};

TEST(Host, WithoutABackEndThereIsNoHostAndNothingIsSent) {
  TestWorld world;
  Host& host = Host::Of(world.Engine());
  int calls = 0;
  host.Called.Subscribe([&](const HostCall&) { ++calls; });
  EXPECT_FALSE(host.Present());
  host.Invoke("RewardBoostBtn");
  world.Step(3);
  EXPECT_EQ(host.MessagesSent(), 0);
  EXPECT_EQ(host.Break(), nullptr);
  EXPECT_EQ(calls, 0);
}

TEST(BreakHost, FinishingPaysOnceAtTheNextFrameAndCancellingPaysNothing) {
  BreakWorld w;
  ASSERT_TRUE(w.host.Present());
  ASSERT_EQ(w.host.Break(), w.breakHost);
  std::vector<std::string> opened;
  w.breakHost->BreakOpened.Subscribe([&](const std::string& key) { opened.push_back(key); });

  w.host.Invoke("RewardBoostBtn");
  ASSERT_EQ(w.breakHost->Open(), "RewardBoostBtn");
  w.breakHost->Finish();
  EXPECT_FALSE(w.breakHost->Open());
  EXPECT_TRUE(w.paid.empty()) << "the answer arrives on the frame's input phase, not inside Finish";
  w.world.Step();
  EXPECT_EQ(w.paid, std::vector<std::string>{"RewardBoostBtn"});
  w.breakHost->Finish();  // nothing open: nothing more is paid
  w.world.Step(2);
  EXPECT_EQ(w.paid.size(), 1u);

  w.host.Invoke("RewardEarningsDialog");
  w.breakHost->Cancel();
  w.world.Step(2);
  EXPECT_EQ(w.paid.size(), 1u);
  EXPECT_EQ(opened, (std::vector<std::string>{"RewardBoostBtn", "RewardEarningsDialog"}));
  EXPECT_EQ(w.host.MessagesSent(), 2);
}

TEST(BreakHost, ASecondRequestWhileOneIsOpenIsRefusedAndOtherMessagesOnlyLogged) {
  BreakWorld w;
  LogCapture log;
  w.host.Invoke("RewardBoostBtn");
  w.host.Invoke("RewardBonusPanel");
  EXPECT_EQ(w.breakHost->Open(), "RewardBoostBtn");
  EXPECT_EQ(log.Count("RewardBonusPanel refused"), 1);

  w.host.Invoke("OpenSetttingPanel");
  EXPECT_EQ(w.breakHost->Open(), "RewardBoostBtn");
  ASSERT_FALSE(log.lines.empty());
  EXPECT_EQ(log.lines.back().level, platform::Log::Level::Debug);
  EXPECT_NE(log.lines.back().text.find("OpenSetttingPanel"), std::string::npos);

  w.breakHost->Finish();
  w.host.Invoke("RewardBonusPanel");  // the break is over: a new one may open
  EXPECT_EQ(w.breakHost->Open(), "RewardBonusPanel");
  w.world.Step();
  EXPECT_EQ(w.paid, std::vector<std::string>{"RewardBoostBtn"});
}

}  // namespace

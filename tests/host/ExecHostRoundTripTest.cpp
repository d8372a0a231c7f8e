// The rewarded round trip through a real external host program: one payment per answer, and a
// host that writes garbage, floods the relay and then dies pays nothing more and stops nothing.
#include "core/PlayCounters.h"
#include "host/AndroidAdHelper.h"
#include "host/ReciveAndroidMsgUtil.h"
#include "host/SendMsgAndroidUtil.h"
#include "platform/SceneObject.h"
#include "platform/host/ExecHost.h"
#include "platform/host/Host.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(ExecHostRoundTrip, EachAnswerPaysOnceAndABadHostPaysNothingMore) {
  testing_support::TestWorld world;
  platform::Engine& engine = world.Engine();
  platform::Host::Of(engine).SetBackend(std::make_unique<platform::ExecHost>(
      OREWORKS_SCRIPTED_HOST, std::vector<std::string>{"answer 2;garbage;flood 50;exit 3"}));
  auto& sender = engine.CreateObject("Bridge").AddComponent<SendMsgAndroidUtil>();
  engine.CreateObject("ReciveAndroidMsgUtil").AddComponent<ReciveAndroidMsgUtil>();
  auto& relay = engine.CreateObject("AndroidAdHelper").AddComponent<Game::Advertisement::AndroidAdHelper>();
  int exposures = 0;
  relay.MediaExposure.Subscribe([&](const std::string&) { ++exposures; });
  int paid = 0;
  sender.ClickWatchAdBtn("BoostBtn", [&] { ++paid; });
  sender.ClickWatchAdBtn("BoostBtn", [&] { paid += 100; });  // the first action stays

  // Real time: the host runs beside the game.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (exposures < 50 && std::chrono::steady_clock::now() < end) {
    world.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  world.Step(30);
  EXPECT_EQ(paid, 2) << "two answers, two payments of the first action";
  EXPECT_EQ(exposures, 50);

  // The host has gone: the game goes on, and a request pays nothing.
  sender.ClickWatchAdBtn("BoostBtn", [] {});
  world.Step(30);
  EXPECT_EQ(paid, 2);
  EXPECT_EQ(Game::PlayCounters::Of(engine).rewardsGranted, 2);
}

}  // namespace

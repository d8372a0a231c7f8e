// Once the flow runs, a frame of the real game, assembled as the headless program assembles it,
// takes nothing from the heap unless it makes an object: pieces, fragments and bars come from
// the pool, and their events, routines and the pool's own lists reuse what earlier lives left.
// (When the flow sets a new high, the pool still makes copies, a few at a time.)
#include "app/GameView.h"
#include "core/PlayCounters.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "progression/BonusView.h"
#include "scene/GameScene.h"
#include "support/HeapCount.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>

namespace {

const std::filesystem::path kAssets = std::filesystem::path(OREWORKS_SOURCE_DIR) / "assets";
constexpr float FrameTime = 1.0f / 60.0f;

struct Case {
  const char* name;
  void (*prepare)(platform::KeyValueStore&);
  double warmUpSeconds;  // until the flow is steady
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

// A game some way in: the second screen bought, so the belt feeds the tubes and smelters and
// bars ride the last belt; coal and copper upgraded. The tubes and buffers take a few minutes
// to fill, and the pool grows with them.
void SecondScreenBought(platform::KeyValueStore& store) {
  store.SetInt("piecesUpgrades0", 9);
  store.SetInt("piecesUpgrades1", 5);
  store.SetInt("PressSpeedUp", 7);
  store.SetInt("PressStrength", 5);
  store.SetInt("CurrentLevel", 11);
  store.SetInt("SmeltersUnlock", 1);
}

std::size_t ObjectsBelow(const platform::SceneObject& object) {
  std::size_t n = 1;
  for (std::size_t i = 0; i < object.ChildCount(); ++i) n += ObjectsBelow(object.Child(i));
  return n;
}

std::size_t SceneObjects(platform::Engine& engine) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < engine.GetScene().RootCount(); ++i) n += ObjectsBelow(engine.GetScene().Root(i));
  return n;
}

class SteadyFrame : public ::testing::TestWithParam<Case> {};

TEST_P(SteadyFrame, TakesNothingFromTheHeap) {
  if (!testing_support::HeapCounting()) GTEST_SKIP() << "the sanitizer build keeps its own operator new";
  platform::EngineConfig config;
  config.seed = 11;
  platform::Engine engine(std::move(config));
  std::string note;
  app::GameView view(engine, false, false, {}, {}, note);
  if (GetParam().prepare) GetParam().prepare(engine.Store());
  view.LoadSprites(kAssets);
  scene::GameScene::Load(engine, kAssets);
  view.OpenFont(kAssets, "");
  // A bonus offer is an event of its own (its countdown is saved), not a steady frame.
  auto* bonusView = engine.GetScene().FindObjectOfType<UI::BonusView>();
  ASSERT_NE(bonusView, nullptr);
  bonusView->SetEnabled(false);

  const auto run = [&](double seconds) {
    const double end = engine.Time().Time() + seconds - 1e-9;
    while (engine.Time().Time() < end) engine.Frame(FrameTime);
  };
  run(GetParam().warmUpSeconds);
  const auto& counters = Game::PlayCounters::Of(engine);
  const std::int64_t soldBefore = counters.piecesSold;
  std::uint64_t taken = 0;
  int framesTaking = 0, framesMaking = 0;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    const std::size_t objects = SceneObjects(engine);
    const std::uint64_t before = testing_support::HeapAllocations();
    engine.Frame(FrameTime);
    const std::uint64_t n = testing_support::HeapAllocations() - before;
    if (SceneObjects(engine) != objects) {
      ++framesMaking;
    } else if (n > 0) {
      taken += n;
      ++framesTaking;
    }
  }
  EXPECT_EQ(taken, 0u) << "in " << framesTaking << " frames (" << framesMaking << " more made objects)";
  EXPECT_GT(counters.piecesSold, soldBefore + 20) << "the flow ran";
}

INSTANTIATE_TEST_SUITE_P(Screens, SteadyFrame,
                         ::testing::Values(Case{"FirstScreen", nullptr, 120},
                                           Case{"SecondScreen", &SecondScreenBought, 180}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The money path on screen: coins flying from sales to the counter, credited on arrival.
#include "AllocationCounter.h"
#include "core/GameData.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/MoneyController.h"

#include <benchmark/benchmark.h>

namespace {

using platform::SceneObject;

// A main camera, an overlay canvas and a money display at the top, as the game has them.
struct MoneyScene {
  platform::Engine engine;
  UI::MoneyController* display = nullptr;

  MoneyScene() {
    SceneObject& cameraObject = engine.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<platform::Camera>().SetOrthographicSize(8);
    SceneObject& canvasObject = engine.CreateObject("Canvas");
    canvasObject.AddComponent<platform::ui::Canvas>();
    canvasObject.AddComponent<platform::ui::CanvasScaler>();
    SceneObject& displayObject = engine.CreateObject("Money Display", &canvasObject);
    auto& rect = displayObject.AddComponent<platform::ui::RectTransform>();
    rect.SetAnchors({0.5f, 1}, {0.5f, 1});
    rect.SetAnchoredPosition({0, -50});
    SceneObject& coinObject = engine.CreateObject("Coin", &displayObject);
    coinObject.AddComponent<platform::ui::RectTransform>().SetSizeDelta({40, 40});
    auto& coin = coinObject.AddComponent<platform::ui::Image>();
    coin.SetSprite("coin");
    SceneObject& textObject = engine.CreateObject("Amount", &displayObject);
    textObject.AddComponent<platform::ui::RectTransform>();
    auto& text = textObject.AddComponent<platform::ui::Text>();
    display = &displayObject.AddComponent<UI::MoneyController>();
    display->SetMoneyImage(&coin);
    display->SetMoneyText(&text);
    display->SetAnimationTime(1);
    engine.Frame(1.0f / 60);
  }
  void Sell(int count) {
    for (int i = 0; i < count; ++i)
      GameData::IncreaseMoney(1.0f, MoneyType::Money, {static_cast<float>(i % 9) - 4.0f, -3.4f, 0}, 0, true);
  }
};

// 100 coins always in flight: a frame of their routines and the interface around them. The
// pool warms up during the first flights; the counted frames are the steady ones after.
void BM_FrameWith100CoinsInFlight(benchmark::State& state) {
  MoneyScene scene;
  for (int warm = 0; warm < 3; ++warm) {
    scene.Sell(100);
    for (int i = 0; i < 70; ++i) scene.engine.Frame(1.0f / 60);
  }
  scene.Sell(100);
  scene.engine.Frame(1.0f / 60);
  int frames = 0;
  for (auto _ : state) {
    scene.engine.Frame(1.0f / 60);
    if (++frames == 50) {  // keep them flying: land this wave, start the next, outside the count
      state.PauseTiming();
      for (int i = 0; i < 20; ++i) scene.engine.Frame(1.0f / 60);
      scene.Sell(100);
      scene.engine.Frame(1.0f / 60);
      frames = 0;
      state.ResumeTiming();
    }
  }
  state.counters["balance"] = GameData::GetMoneyPrecise(MoneyType::Money);
}
BENCHMARK(BM_FrameWith100CoinsInFlight)->Unit(benchmark::kMicrosecond);

// Allocations of the steady frames only (a fresh wave's start is not a steady frame).
void BM_SteadyFlightAllocations(benchmark::State& state) {
  MoneyScene scene;
  for (int warm = 0; warm < 3; ++warm) {
    scene.Sell(100);
    for (int i = 0; i < 70; ++i) scene.engine.Frame(1.0f / 60);
  }
  std::uint64_t counted = 0, frames = 0;
  for (auto _ : state) {
    scene.Sell(100);
    scene.engine.Frame(1.0f / 60);
    const std::uint64_t before = AllocationCount();
    for (int i = 0; i < 50; ++i) scene.engine.Frame(1.0f / 60);
    counted += AllocationCount() - before;
    frames += 50;
    for (int i = 0; i < 20; ++i) scene.engine.Frame(1.0f / 60);
  }
  state.counters["allocs/steady frame"] = static_cast<double>(counted) / static_cast<double>(frames ? frames : 1);
}
BENCHMARK(BM_SteadyFlightAllocations)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

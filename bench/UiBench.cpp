// Frame cost of the interface: a full bottom list (a horizontal scroll view of 100 rows, each a
// background, an icon, two texts and a button) laid out and drawn through the software backend
// at 540 x 960, the same while the player drags the list, and the same headless (no backend).
#include "AllocationCounter.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/SoftwareBackend.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace platform;
using namespace platform::ui;

constexpr int Rows = 100;
constexpr float RowWidth = 120, Spacing = 10;

// The stream is a temporary that dies at the end of its statement, so the file is flushed and
// closed before its path is handed out for loading. The name is fixed per sprite, so a later run
// overwrites the file instead of leaving another one behind.
std::filesystem::path WriteSprite(const std::string& name, const std::string& body) {
  auto file = std::filesystem::temp_directory_path() / ("oreworks_bench_ui_" + name + ".svg");
  std::ofstream(file) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">)" << body << "</svg>";
  return file;
}

// These names are the ones BuildBottomList passes to SetSprite, so the two have to change
// together.
void LoadSprites(SpriteAtlas& atlas) {
  atlas.Load("row", WriteSprite("row", R"(<rect x="2" y="2" width="60" height="60" rx="8" fill="#30343c"/>)"));
  atlas.Load("icon", WriteSprite("icon", R"(<circle cx="32" cy="32" r="28" fill="#c08040"/>)"));
  atlas.Load("buy", WriteSprite("buy", R"(<rect x="4" y="16" width="56" height="32" rx="10" fill="#40a040"/>)"));
}

// Returning the RectTransform lets the caller reach the new object, to put an image or a text on
// it or to use it as the parent of further ones.
RectTransform& Add(Engine& engine, const char* name, SceneObject& parent, Vector2 anchorMin, Vector2 anchorMax,
                   Vector2 pivot, Vector2 anchored, Vector2 size) {
  RectTransform& r = engine.CreateObject(name, &parent).AddComponent<RectTransform>();
  r.SetAnchors(anchorMin, anchorMax);
  r.SetPivot(pivot);
  r.SetSizeDelta(size);
  r.SetAnchoredPosition(anchored);
  return r;
}

// The bottom panel: a 540 x 240 scroll view along the bottom of the screen, its content one row of
// 100 buttons of 120 x 200 with 10 between them.
ScrollView& BuildBottomList(Engine& engine) {
  SceneObject& canvasObject = engine.CreateObject("Canvas");
  canvasObject.AddComponent<Canvas>();
  canvasObject.AddComponent<CanvasScaler>().SetReferenceResolution({540, 960});
  // The anchors span the whole bottom edge, so a width of 0 adds nothing to the parent's 540,
  // while 240 is the full height because both vertical anchors are 0.
  RectTransform& view = Add(engine, "Bottom List", canvasObject, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 240});
  view.Object().AddComponent<Image>().SetColor({0.1f, 0.1f, 0.12f, 1});
  auto& scroll = view.Object().AddComponent<ScrollView>();
  scroll.SetVertical(false);
  // One gap before each row and one after the last: 100 * (120 + 10) + 10 = 13010 points, about 24
  // views of 540, so most rows lie outside the view at any moment.
  const float width = Rows * (RowWidth + Spacing) + Spacing;
  RectTransform& content = Add(engine, "Content", view.Object(), {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {width, 0});
  scroll.SetContent(&content);
  for (int i = 0; i < Rows; ++i) {
    // The row's centre, since its pivot is 0.5: row 0 sits at 70 and covers 10 to 130, row 1 sits
    // at 200, and row 99 at 12940 ends at 13000, which leaves the closing gap of 10.
    const float x = Spacing + RowWidth / 2 + static_cast<float>(i) * (RowWidth + Spacing);
    RectTransform& row =
        Add(engine, "Row", content.Object(), {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {x, 0}, {RowWidth, 200});
    row.Object().AddComponent<Image>().SetSprite("row");
    RectTransform& icon = Add(engine, "Icon", row.Object(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -10}, {64, 64});
    auto& iconImage = icon.Object().AddComponent<Image>();
    iconImage.SetSprite("icon");
    iconImage.SetPreserveAspect(true);
    RectTransform& level = Add(engine, "Level", row.Object(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -80}, {-10, 30});
    auto& levelText = level.Object().AddComponent<Text>();
    levelText.SetText("等级 " + std::to_string(i + 1));
    levelText.SetFontSize(20);
    levelText.SetAlignment(TextAnchor::MiddleCenter);
    RectTransform& price = Add(engine, "Price", row.Object(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 60}, {-10, 30});
    auto& priceText = price.Object().AddComponent<Text>();
    // Runs from 1.0K and 2.1K up to 100.9K, a different text in each row, so one rasterised text
    // cannot serve the whole list.
    priceText.SetText(std::to_string(i + 1) + "." + std::to_string(i % 10) + "K");
    priceText.SetFontSize(18);
    priceText.SetAlignment(TextAnchor::MiddleCenter);
    RectTransform& buy = Add(engine, "Buy", row.Object(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 10}, {100, 44});
    buy.Object().AddComponent<Image>().SetSprite("buy");
    buy.Object().AddComponent<Button>();
  }
  return scroll;
}

// Takes the count before the loop and reads the current one here, so it has to run straight after
// the loop and ahead of ReportUi, whose counters and possible Layout would otherwise be included.
void ReportAllocations(benchmark::State& state, std::uint64_t before) {
  state.counters["allocs/iter"] =
      benchmark::Counter(static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations);
}

void ReportUi(benchmark::State& state, Engine& engine) {
  UiSystem& ui = UiSystem::Of(engine);
  // Frames nobody draws only place the objects; count what a drawing would gather.
  if (ui.Stats().graphics == 0) ui.Layout();
  const UiStats& stats = ui.Stats();
  state.counters["graphics"] = stats.graphics;
  state.counters["drawn"] = stats.drawn;
  state.counters["drawCalls"] = stats.drawCalls;
}

// A finger resting on the list moves it back and forth by 60 points a frame within 1200.
class Dragger {
 public:
  // Presses at the middle of the 540 x 240 list. Nothing here releases the pointer, so the drag
  // lasts through each later Next.
  explicit Dragger(Engine& engine) : events(UiSystem::Of(engine).Events()) { events.PointerDown({270, 120}); }
  void Next() {
    x += step;
    // The turn comes one step past the bound: from 270 the pointer reaches -390 on call 11, the
    // next call brings it back to -330, which no longer counts as outside, and call 23 reaches
    // 330. The 40 warm-up frames in Drawn therefore cover both ends.
    if (x < -330 || x > 270) step = -step;
    events.PointerMove({x, 120});
  }

 private:
  EventSystem& events;
  float x = 270, step = -60;
};

// The order of the locals matters: atlas and font are built on the backend and must go before it,
// and the engine is given plain pointers to both.
void Drawn(benchmark::State& state, bool drag) {
  SoftwareBackend backend({540, 960});
  Engine engine;
  SpriteAtlas atlas(backend);
  LoadSprites(atlas);
  std::unique_ptr<Font> font = Font::Open(backend);
  RenderWorld::Of(engine).SetSprites(&atlas);
  RenderWorld::Of(engine).SetTextFont(font.get());
  {
    // The inner block ends the renderer and the dragger, which refer to the engine, while sprites
    // and font are still set.
    Renderer renderer(engine, backend);
    renderer.AddOverlay(UiSystem::Of(engine));
    SceneObject& cameraObject = engine.CreateObject("Camera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<Camera>();
    BuildBottomList(engine);
    std::optional<Dragger> dragger;
    // Comes after the list is built, because the constructor presses the pointer at once.
    if (drag) dragger.emplace(engine);
    // Past the first frames' starts, buffer growth and text rasterisation (every place the drag
    // reaches is seen once).
    for (int i = 0; i < 40; ++i) {
      if (dragger) dragger->Next();
      engine.Frame(1.0f / 60);
    }
    const std::uint64_t before = AllocationCount();
    for (auto _ : state) {
      if (dragger) dragger->Next();
      engine.Frame(1.0f / 60);
    }
    ReportAllocations(state, before);
    ReportUi(state, engine);
    // No warm-up value is subtracted, so unlike allocs/iter this is not a figure per iteration.
    state.counters["rasterised"] = static_cast<double>(font->Rasterisations());
  }
  // Font and atlas are declared after the engine and so destroyed before it; without these two
  // calls the engine would be torn down still pointing at them.
  RenderWorld::Of(engine).SetSprites(nullptr);
  RenderWorld::Of(engine).SetTextFont(nullptr);
}

void BM_BottomListSoftware(benchmark::State& state) { Drawn(state, false); }
BENCHMARK(BM_BottomListSoftware)->Unit(benchmark::kMillisecond);

void BM_BottomListSoftwareDragged(benchmark::State& state) { Drawn(state, true); }
BENCHMARK(BM_BottomListSoftwareDragged)->Unit(benchmark::kMillisecond);

// The same list with no renderer, atlas or font, which leaves the cost of the engine's frame
// alone.
void BM_BottomListHeadless(benchmark::State& state) {
  Engine engine;
  BuildBottomList(engine);
  for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60);
  const std::uint64_t before = AllocationCount();
  for (auto _ : state) engine.Frame(1.0f / 60);
  ReportAllocations(state, before);
  ReportUi(state, engine);
}
BENCHMARK(BM_BottomListHeadless)->Unit(benchmark::kMicrosecond);

void BM_BottomListHeadlessDragged(benchmark::State& state) {
  Engine engine;
  BuildBottomList(engine);
  // Declared after the engine, whose event system it holds by reference, so that it goes first.
  Dragger dragger(engine);
  for (int i = 0; i < 3; ++i) {
    dragger.Next();
    engine.Frame(1.0f / 60);
  }
  const std::uint64_t before = AllocationCount();
  for (auto _ : state) {
    dragger.Next();
    engine.Frame(1.0f / 60);
  }
  ReportAllocations(state, before);
  ReportUi(state, engine);
}
BENCHMARK(BM_BottomListHeadlessDragged)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

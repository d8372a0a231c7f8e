// What the font of the texts costs: the heap it holds (FreeType's faces and glyph caches, in
// malloc'ed bytes) and the time to open it and draw every text of the translation table at the
// interface's sizes once, for the whole system face and for the build's cut-down font.
#include "platform/render/Font.h"
#include "platform/render/NullBackend.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace platform;

const std::filesystem::path BuiltFont = OREWORKS_TEXT_FONT;
constexpr int Sizes[] = {18, 20, 24, 32, 40};

std::vector<std::string> Texts() {
  std::ifstream in(std::filesystem::path(OREWORKS_SOURCE_DIR) / "assets/texts/en.json");
  const nlohmann::json table = nlohmann::json::parse(in, nullptr, true, true);
  std::vector<std::string> texts;
  for (const auto& [key, value] : table.items()) {
    texts.push_back(key);
    texts.push_back(value.get<std::string>());
  }
  return texts;
}

void OpenAndDraw(benchmark::State& state, const FontOptions& options) {
  const std::vector<std::string> texts = Texts();
  NullBackend backend;
  double heldBytes = 0;
  for (auto _ : state) {
    const std::size_t before = mallinfo2().uordblks;
    auto font = Font::Open(backend, options);
    for (int size : Sizes)
      for (const std::string& text : texts) benchmark::DoNotOptimize(font->Text(text, size));
    heldBytes = static_cast<double>(mallinfo2().uordblks - before);
    if (font->FallbackOpened()) state.SkipWithError("a text needed the system font");
  }
  state.counters["heapMiB"] = heldBytes / (1024 * 1024);
  state.counters["texts"] = static_cast<double>(texts.size() * std::size(Sizes));
}

void BM_FontSystemFace(benchmark::State& state) { OpenAndDraw(state, {}); }
BENCHMARK(BM_FontSystemFace)->Unit(benchmark::kMillisecond);

void BM_FontOfTheTexts(benchmark::State& state) {
  FontOptions options{BuiltFont};
  options.systemFallback = true;
  OpenAndDraw(state, options);
}
// A build without fontTools has no such font: nothing to compare, which is no error.
[[maybe_unused]] const bool withBuiltFont =
    !BuiltFont.empty() &&
    benchmark::RegisterBenchmark("BM_FontOfTheTexts", BM_FontOfTheTexts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

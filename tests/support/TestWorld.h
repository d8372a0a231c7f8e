#pragma once

#include "platform/Engine.h"
#include "platform/Log.h"

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// A small headless world: in-memory store, fixed frame time of 1/60 s, seeded random.
class TestWorld {
 public:
  static constexpr float FrameTime = 1.0f / 60.0f;

  explicit TestWorld(std::uint64_t seed = 1) : engine(MakeConfig(seed)) {}

  platform::Engine& Engine() { return engine; }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(FrameTime);
  }
  // Runs frames until at least `seconds` of game time have passed.
  void RunFor(double seconds) {
    const double end = engine.Time().Time() + seconds - 1e-9;
    while (engine.Time().Time() < end) engine.Frame(FrameTime);
  }
  // Runs frames until the predicate holds or maxSeconds of game time have passed; returns
  // whether it held.
  bool RunUntil(const std::function<bool()>& predicate, double maxSeconds) {
    const double end = engine.Time().Time() + maxSeconds;
    while (!predicate()) {
      if (engine.Time().Time() >= end) return false;
      engine.Frame(FrameTime);
    }
    return true;
  }

 private:
  static platform::EngineConfig MakeConfig(std::uint64_t seed) {
    platform::EngineConfig config;
    config.seed = seed;
    return config;
  }
  platform::Engine engine;
};

// Collects log lines while alive.
class LogCapture {
 public:
  LogCapture() {
    platform::Log::SetObserver([this](platform::Log::Level level, std::string_view line) {
      lines.push_back({level, std::string(line)});
    });
  }
  ~LogCapture() { platform::Log::SetObserver(nullptr); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    platform::Log::Level level;
    std::string text;
  };
  std::vector<Line> lines;

  int Count(std::string_view needle) const {
    int n = 0;
    for (const auto& l : lines)
      if (l.text.find(needle) != std::string::npos) ++n;
    return n;
  }
};

}  // namespace testing_support

#include "app/HeadlessRunner.h"

#include "app/RunReport.h"
#include "platform/Engine.h"

#include <cmath>
#include <thread>

namespace app {
namespace {

using namespace std::chrono_literals;

constexpr auto FrameDuration = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
    std::chrono::duration<double>(HeadlessRunner::FrameTime));
// A paced run that falls further behind than this (a suspended machine, a debugger) resumes
// from now rather than racing through the missed frames.
constexpr auto MaxLag = 250ms;

}  // namespace

std::int64_t HeadlessRunner::FramesFor(double seconds) {
  // The tolerance keeps 2 s at 120 frames despite rounding in the product.
  return static_cast<std::int64_t>(std::ceil(seconds / static_cast<double>(FrameTime) - 1e-6));
}

HeadlessRunner::HeadlessRunner(platform::Engine& engine, const RunStats& stats, Settings settings)
    : engine(engine), stats(stats), settings(settings) {}

bool HeadlessRunner::Run(const std::function<bool()>& stopRequested) {
  started = WallClock::now();
  ended.reset();
  // Plain lines only after a full second, so a short run prints just its summary.
  nextStatus = started + (settings.statusInPlace ? 100ms : 1s);
  auto nextFrame = started;
  bool stopped = false;
  for (std::int64_t frame = 0; !settings.frames || frame < *settings.frames; ++frame) {
    if (stopRequested && stopRequested()) {
      stopped = true;
      break;
    }
    if (settings.realTime) {
      const auto now = WallClock::now();
      if (now - nextFrame > MaxLag) {
        nextFrame = now;
      } else if (nextFrame > now) {
        std::this_thread::sleep_until(nextFrame);
      }
      nextFrame += FrameDuration;
    }
    {
      const FrameTimes::Scope measured(settings.frameTimes);
      engine.Frame(FrameTime);
    }
    if (settings.status) {
      const auto now = WallClock::now();
      if (now >= nextStatus) ShowStatus(now);
    }
  }
  ended = WallClock::now();
  EndStatus();
  return stopped;
}

double HeadlessRunner::WallSeconds() const {
  if (started == WallClock::time_point{}) return 0;
  return std::chrono::duration<double>(ended.value_or(WallClock::now()) - started).count();
}

void HeadlessRunner::ShowStatus(WallClock::time_point now) {
  const std::string line = RunReport::StatusLine(stats);
  if (settings.statusInPlace) {
    // Back to the line's start and clear what a longer previous line left.
    std::fprintf(settings.status, "\r%s\x1b[K", line.c_str());
    nextStatus = now + 100ms;
  } else {
    std::fprintf(settings.status, "%s\n", line.c_str());
    nextStatus = now + 1s;
  }
  std::fflush(settings.status);
  statusShown = true;
}

void HeadlessRunner::EndStatus() {
  if (!settings.status || !settings.statusInPlace || !statusShown) return;
  std::fputs("\r\x1b[K", settings.status);
  std::fflush(settings.status);
  statusShown = false;
}

}  // namespace app

/*
 * Keeps one hidden host per engine for routines without an owner, and defines the ready-made timed
 * routines as coroutine bodies. The counting loops add the frame's delta first, act on the new
 * total and then suspend, so the starting step already counts one frame's time. Capping the total
 * at the requested time makes the loop condition fail exactly after the last step, and code after
 * the loop runs one frame later.
 */
#include "runtime/CoroutineUtils.h"

#include "platform/Engine.h"
#include "platform/Handle.h"
#include "platform/SceneObject.h"
#include "runtime/CoroutineHandler.h"

#include <algorithm>
#include <utility>

namespace Utilities {
namespace {

// Per engine, so a fresh engine (a new test world) never sees the host of an old one.
struct HostCache {
  platform::Handle<Utilities::CoroutineHandler> coroutineHandler;
};

// A pointer alone is not enough: the host's object may already be marked destroyed while the
// pointer is still set.
bool Usable(const Utilities::CoroutineHandler* host) { return host && !host->Object().IsDestroyed(); }

const platform::Clock& GameClock() { return platform::Engine::Current()->Time(); }

// The last value is b itself: the ramp formula can land an ulp away from it.
float Ramp(float from, float to, float elapsed, float time) {
  // From 2 to 6 over 4 seconds, an elapsed 1 gives 2 + 4 * 1 / 4 = 3. Testing the end first also
  // keeps a time of 0 from reaching the division.
  return elapsed >= time ? to : from + (to - from) * elapsed / time;
}

}  // namespace

Utilities::CoroutineHandler& CoroutineUtils::CoroutineHandler() {
  platform::Engine& engine = *platform::Engine::Current();
  HostCache& cache = engine.State<HostCache>();
  if (Utilities::CoroutineHandler* cached = cache.coroutineHandler.Get(); Usable(cached)) return *cached;

  Utilities::CoroutineHandler* host = engine.GetScene().FindObjectOfType<Utilities::CoroutineHandler>();
  if (!Usable(host)) host = &engine.CreateObject("Coroutine Handler").AddComponent<Utilities::CoroutineHandler>();
  // A host found in the scene is cached as well, so later calls skip the search.
  cache.coroutineHandler = host;
  return *host;
}

platform::RoutineHandle CoroutineUtils::StartCoroutine(platform::Routine routine) {
  return CoroutineHandler().StartCoroutine(std::move(routine));
}

void CoroutineUtils::StopCoroutine(platform::RoutineHandle handle) { CoroutineHandler().StopCoroutine(handle); }

void CoroutineUtils::StopCoroutineIfRunning(platform::Component& host, platform::RoutineHandle* handle) {
  // Clearing the variable below makes a second call with it do nothing.
  if (!handle || !*handle) return;
  host.StopCoroutine(*handle);
  *handle = {};
}

void CoroutineUtils::StopCoroutineIfRunning(platform::Component& host, platform::RoutineHandle handle) {
  if (handle) host.StopCoroutine(handle);
}

platform::Routine CoroutineUtils::Delay(float time, Callback postExecute) {
  if (time > 0) co_await platform::Seconds{time};
  if (postExecute) postExecute();
}

platform::Routine CoroutineUtils::Delay(float time, Reference<float> multiplier, Callback postExecute) {
  const platform::Clock& clock = GameClock();
  float t = 0;
  while (t < time) {
    // With time 1, a delta of 0.25 and a multiplier of 2, t goes 0.5, then 1, and the callback
    // runs in the third step. Only the top is capped: a negative multiplier takes t backwards and
    // lengthens the wait.
    t = std::min(t + clock.DeltaTime() * multiplier.Value(), time);
    co_await platform::NextFrame{};
  }
  if (postExecute) postExecute();
}

platform::Routine CoroutineUtils::Delay(float time) { co_await platform::Seconds{time}; }

platform::Routine CoroutineUtils::Delay(platform::WaitInstruction wait, Callback postExecute) {
  co_await wait;
  if (postExecute) postExecute();
}

platform::Routine CoroutineUtils::LerpFloat(Reference<float> a, float b, float time) {
  const platform::Clock& clock = GameClock();
  const float initial = a.Value();
  float elapsed = 0;
  while (elapsed < time) {
    elapsed = std::min(time, elapsed + clock.DeltaTime());
    // Computed from the saved start, not the current value, so whatever other code writes to it
    // during the ramp is overwritten at the next step.
    a.Value() = Ramp(initial, b, elapsed, time);
    co_await platform::NextFrame{};
  }
}

platform::Routine CoroutineUtils::LerpFloat(float a, float b, float time, std::function<void(float)> predicate) {
  const platform::Clock& clock = GameClock();
  float elapsed = 0;
  // With time at or below 0 the callback is not called at all, not even with b.
  while (elapsed < time) {
    elapsed = std::min(time, elapsed + clock.DeltaTime());
    predicate(Ramp(a, b, elapsed, time));
    co_await platform::NextFrame{};
  }
}

// The wait is a parameter of the routine, so every repetition awaits the same object.
platform::Routine CoroutineUtils::LoopExecute(Callback execute, platform::WaitInstruction wait) {
  for (;;) {
    execute();
    co_await wait;
  }
}

platform::Routine CoroutineUtils::LoopExecute(Callback execute, platform::WaitInstruction wait, Predicate stopFunc,
                                              Callback postExecute) {
  // Asked again right after each wait, so a stop that came true during the wait prevents another
  // run.
  while (!stopFunc()) {
    execute();
    co_await wait;
  }
  if (postExecute) postExecute();
}

platform::Routine CoroutineUtils::ExecuteAfter(Callback executeAction, platform::WaitInstruction wait) {
  co_await wait;
  executeAction();
}

platform::Routine CoroutineUtils::ExecuteAfter(Callback executeAction, const platform::WaitCondition& condition) {
  co_await condition;
  executeAction();
}

}  // namespace Utilities

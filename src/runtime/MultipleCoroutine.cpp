#include "runtime/MultipleCoroutine.h"

#include "platform/Component.h"
#include "platform/Log.h"
#include "runtime/CoroutineHandler.h"
#include "runtime/CoroutineUtils.h"

#include <algorithm>
#include <utility>

namespace Utilities {
namespace {
void Forget(std::vector<platform::RoutineHandle>& handles, platform::RoutineHandle handle) {
  if (auto it = std::find(handles.begin(), handles.end(), handle); it != handles.end()) handles.erase(it);
}
}  // namespace

MultipleCoroutine::MultipleCoroutine(platform::Component* host)
    : host(host ? host : &CoroutineUtils::CoroutineHandler()) {}

// Its drivers hold a pointer to this object: they must not outlive it.
MultipleCoroutine::~MultipleCoroutine() { StopAllCoroutines(); }

void MultipleCoroutine::Add(Factory factory) { ienimeratorFunc.push_back(std::move(factory)); }

void MultipleCoroutine::StartCoroutines(bool loop) {
  isRunning = true;
  infiniteLoop = loop;
  platform::Component* h = host.Get();
  if (!h) {
    platform::Log::Warning("Routine sequence not started: its host is gone.");
    isRunning = false;
    return;
  }
  // Handles of drivers that have ended stay in the list otherwise, one per start.
  std::erase_if(currentActiveRoutines, [](const platform::RoutineHandle& r) { return !r.IsRunning(); });
  const platform::RoutineHandle driver = h->StartCoroutine(loop ? LoopExecute() : ChainExecute());
  // A host that refuses (inactive, already logged) would leave waiters asleep for ever.
  if (!driver) {
    isRunning = false;
    return;
  }
  currentActiveRoutines.push_back(driver);
}

void MultipleCoroutine::Dispose() {
  isRunning = false;
  ++disposals;
  StopAllCoroutines();
}

void MultipleCoroutine::StopAllCoroutines() {
  platform::Component* h = host.Get();
  if (!h) return;  // a host that is gone took its routines with it
  // By index: a stopped routine's locals may start another run, which appends here.
  for (std::size_t i = 0; i < currentActiveRoutines.size(); ++i)
    if (const platform::RoutineHandle handle = currentActiveRoutines[i]) h->StopCoroutine(handle);
}

MultipleCoroutine::DriverGuard::~DriverGuard() {
  if (!finished && owner.disposals == disposals) owner.isRunning = false;
}

platform::Routine MultipleCoroutine::ChainExecute() {
  DriverGuard guard{*this, disposals};
  std::size_t index = 0;
  for (;;) {
    // Dispose from inside a step stops this driver only when it next suspends: start nothing more.
    if (disposals != guard.disposals) co_return;
    if (index >= ienimeratorFunc.size()) {
      guard.finished = true;
      if (!infiniteLoop) {
        isRunning = false;
        StopAllCoroutines();  // this driver among them: it ends at the co_return below anyway
      }
      co_return;
    }
    platform::Routine routine = ienimeratorFunc[index++]();
    if (!routine) continue;
    if (disposals != guard.disposals) co_return;
    platform::Component* h = host.Get();
    if (!h) co_return;
    const platform::RoutineHandle step = h->StartCoroutine(std::move(routine));
    if (!step) co_return;  // the host was deactivated during the factory: this driver is stopping
    currentActiveRoutines.push_back(step);
    co_await step;
    Forget(currentActiveRoutines, step);
  }
}

platform::Routine MultipleCoroutine::LoopExecute() {
  DriverGuard guard{*this, disposals};
  while (disposals == guard.disposals) {
    platform::Component* h = host.Get();
    if (!h) co_return;
    const platform::RoutineHandle chain = h->StartCoroutine(ChainExecute());
    if (!chain || disposals != guard.disposals) co_return;
    if (!chain.IsRunning()) {
      // Every step ended without waiting: pause a frame, or the loop would spin within this one.
      co_await platform::NextFrame{};
      continue;
    }
    currentActiveRoutines.push_back(chain);
    co_await chain;
    Forget(currentActiveRoutines, chain);
  }
}

}  // namespace Utilities

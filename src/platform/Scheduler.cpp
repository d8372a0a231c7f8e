#include "platform/Scheduler.h"

#include "platform/Clock.h"
#include "platform/Component.h"
#include "platform/SceneObject.h"

#include <algorithm>

namespace platform {
namespace {
enum Kind { KFrame, KPhysics, KSeconds, KPredicate, KCondition, KRoutine };
constexpr double kTimeEpsilon = 1e-7;

bool Later(const auto& a, const auto& b) {
  return a.deadline != b.deadline ? a.deadline > b.deadline : a.order > b.order;
}

// Swaps a wait list with its running twin, which is given the list's room first.
template <typename List>
void SwapIn(List& waits, List& running) {
  running.reserve(waits.capacity());
  std::swap(waits, running);
}
}  // namespace

Scheduler::Scheduler(const Clock& c) : clock(c) {}

Scheduler::~Scheduler() {
  for (State& st : states)
    if (st.coroutine) {
      auto h = st.coroutine;
      st.coroutine = {};
      h.destroy();
    }
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
  return handle.scheduler.Get() == this && handle.slot < states.size() &&
         states[handle.slot].generation == handle.generation && states[handle.slot].coroutine;
}

bool Scheduler::Live(Ref ref) const {
  return states[ref.slot].generation == ref.generation && states[ref.slot].coroutine;
}

RoutineHandle Scheduler::Start(Component* host, Routine routine) {
  // An inactive host runs nothing: its routines would never be stopped with it.
  if (host && !(host->Enabled() && host->Object().ActiveInHierarchy())) return {};
  Routine::Handle h = routine.Release();
  if (!h) return {};
  std::uint32_t slot;
  if (!freeSlots.empty()) {
    slot = freeSlots.back();
    freeSlots.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(states.size());
    states.emplace_back();
    ReserveForSlots();
  }
  State& st = states[slot];
  st.coroutine = h;
  st.host = host;
  h.promise().scheduler = this;
  h.promise().slot = slot;
  if (host) LinkHost(slot);
  ++active;
  const Ref ref{slot, st.generation};
  Resume(ref);
  return RoutineHandle(this, ref.slot, ref.generation);
}

void Scheduler::Resume(Ref ref) {
  states[ref.slot].wait = Wait::None;
  states[ref.slot].running = true;
  Routine::Handle h = states[ref.slot].coroutine;
  h.resume();  // may start routines: `states` can grow, so no reference is held across this
  State& st = states[ref.slot];
  st.running = false;
  if (h.done() || st.stopRequested) Finish(ref.slot);
}

void Scheduler::Register(std::uint32_t slot, int kind, float seconds, const std::function<bool()>* predicate,
                         const WaitCondition* condition, RoutineHandle target) {
  State& st = states[slot];
  if (st.stopRequested) return;  // it ends as soon as it is back in Resume
  const Ref ref{slot, st.generation};
  st.waitFrame = clock.FrameCount();
  switch (kind) {
    case KFrame:
      st.wait = Wait::Frame;
      frameWaits.push_back(ref);
      break;
    case KPhysics:
      st.wait = Wait::Physics;
      physicsWaits.push_back(ref);
      break;
    case KSeconds:
      st.wait = Wait::Seconds;
      timedWaits.push_back({clock.Time() + seconds, ++timedOrder, ref});
      std::push_heap(timedWaits.begin(), timedWaits.end(), [](const auto& a, const auto& b) { return Later(a, b); });
      break;
    case KPredicate:
    case KCondition:
      st.wait = Wait::Poll;
      st.predicate = predicate;
      st.condition = condition;
      pollWaits.push_back(ref);
      break;
    case KRoutine:
      st.wait = Wait::Routine;
      st.target = target;
      routineWaits.push_back(ref);
      break;
  }
}

void Scheduler::ReserveForSlots() {
  // Each routine sits in the free list or, usually, one wait list at a time: sized with the
  // slots, those lists do not grow in steady play. (Stale entries of stopped routines can
  // still push one past it now and then.) The running twins are being walked now and then
  // while a routine starts; they take their size when they are swapped in.
  const std::size_t n = states.capacity();
  const auto reserve = [n](auto&... lists) { (lists.reserve(n), ...); };
  reserve(freeSlots, frameWaits, physicsWaits, timedWaits, timedDeferred, pollWaits, routineWaits, readyWaiters);
}

void Scheduler::RunFrame() {
  const std::int64_t frame = clock.FrameCount();

  // Next frame. Routines that began waiting during this frame wait for the next one.
  SwapIn(frameWaits, frameWaitsRunning);
  for (const Ref ref : frameWaitsRunning) {
    if (!Live(ref) || states[ref.slot].wait != Wait::Frame) continue;
    if (states[ref.slot].waitFrame < frame)
      Resume(ref);
    else
      frameWaits.push_back(ref);
  }
  frameWaitsRunning.clear();

  // Seconds, earliest deadline first.
  const double now = clock.Time() + kTimeEpsilon;
  auto later = [](const auto& a, const auto& b) { return Later(a, b); };
  while (!timedWaits.empty() && timedWaits.front().deadline <= now) {
    std::pop_heap(timedWaits.begin(), timedWaits.end(), later);
    const Timed entry = timedWaits.back();
    timedWaits.pop_back();
    if (!Live(entry.ref) || states[entry.ref.slot].wait != Wait::Seconds) continue;
    if (states[entry.ref.slot].waitFrame >= frame)
      timedDeferred.push_back(entry);  // a zero wait begun this frame ends next frame
    else
      Resume(entry.ref);
  }
  for (const Timed& entry : timedDeferred) {
    timedWaits.push_back(entry);
    std::push_heap(timedWaits.begin(), timedWaits.end(), later);
  }
  timedDeferred.clear();

  // Predicates and wait conditions, asked once per frame.
  SwapIn(pollWaits, pollWaitsRunning);
  for (const Ref ref : pollWaitsRunning) {
    if (!Live(ref) || states[ref.slot].wait != Wait::Poll) continue;
    const State& st = states[ref.slot];
    bool done = false;
    if (st.waitFrame < frame) done = st.predicate ? (*st.predicate)() : !st.condition->KeepWaiting();
    // The question itself may have stopped this routine (or any other): ask again who is alive.
    if (!Live(ref)) continue;
    if (done)
      Resume(ref);
    else
      pollWaits.push_back(ref);
  }
  pollWaitsRunning.clear();

  RunReadyWaiters();
}

void Scheduler::RunAfterPhysicsStep() {
  SwapIn(physicsWaits, physicsWaitsRunning);
  for (const Ref ref : physicsWaitsRunning)
    if (Live(ref) && states[ref.slot].wait == Wait::Physics) Resume(ref);
  physicsWaitsRunning.clear();
}

void Scheduler::RunReadyWaiters() {
  // Resuming one may end others, whose waiters join the queue: drain until nothing is left.
  for (std::size_t i = 0; i < readyWaiters.size(); ++i) {
    const Ref ref = readyWaiters[i];
    if (Live(ref) && states[ref.slot].wait == Wait::Routine) Resume(ref);
  }
  readyWaiters.clear();
}

void Scheduler::Stop(RoutineHandle handle) {
  if (!IsRunning(handle)) return;
  State& st = states[handle.slot];
  if (st.running) {
    st.stopRequested = true;  // it is on the call stack: end it when it next suspends
    return;
  }
  Finish(handle.slot);
}

void Scheduler::StopAllHostedBy(Component* host) {
  if (!host) return;
  std::uint32_t slot = host->routineList;
  while (slot != 0) {
    const std::uint32_t next = states[slot].nextHosted;
    Stop(RoutineHandle(this, slot, states[slot].generation));
    slot = next;
  }
}

void Scheduler::Finish(std::uint32_t slot) {
  State& st = states[slot];
  Routine::Handle h = st.coroutine;
  if (st.host) UnlinkHost(slot);
  const RoutineHandle ended(this, slot, st.generation);
  st.coroutine = {};
  st.host = nullptr;
  ++st.generation;
  st.wait = Wait::None;
  st.stopRequested = false;
  st.predicate = nullptr;
  st.condition = nullptr;
  st.target = {};
  freeSlots.push_back(slot);
  --active;

  // Wake whoever waited for this routine; drop entries of waiters that are gone.
  std::erase_if(routineWaits, [&](const Ref ref) {
    if (!Live(ref) || states[ref.slot].wait != Wait::Routine) return true;
    if (states[ref.slot].target == ended) {
      readyWaiters.push_back(ref);
      return true;
    }
    return false;
  });

  h.destroy();  // last: destructors of the routine's locals may start or stop routines
}

void Scheduler::LinkHost(std::uint32_t slot) {
  State& st = states[slot];
  st.prevHosted = 0;
  st.nextHosted = st.host->routineList;
  if (st.nextHosted) states[st.nextHosted].prevHosted = slot;
  st.host->routineList = slot;
}

void Scheduler::UnlinkHost(std::uint32_t slot) {
  State& st = states[slot];
  if (st.prevHosted)
    states[st.prevHosted].nextHosted = st.nextHosted;
  else
    st.host->routineList = st.nextHosted;
  if (st.nextHosted) states[st.nextHosted].prevHosted = st.prevHosted;
  st.prevHosted = st.nextHosted = 0;
}

}  // namespace platform

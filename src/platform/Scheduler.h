#pragma once

#include "platform/Routine.h"

#include <cstdint>
#include <vector>

namespace platform {

class Clock;

// Runs deferred routines. Each routine sits in exactly one wait list at a time; stale entries
// (stopped routines) are skipped by generation, so stopping is O(1) and nothing is searched.
// Steady play allocates nothing: the lists keep their capacity.
class Scheduler : public Tracked {
 public:
  explicit Scheduler(const Clock& clock);
  ~Scheduler() override;  // destroys every routine still waiting
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Starts the routine hosted by host (may be null for tests) and runs its first step now.
  RoutineHandle Start(Component* host, Routine routine);
  // Stops a routine: it is not resumed again, and routines waiting for it resume. A routine that
  // stops itself ends when it next suspends. Stopping an ended or empty handle does nothing.
  void Stop(RoutineHandle handle);
  void StopAllHostedBy(Component* host);
  bool IsRunning(RoutineHandle handle) const;

  // Resumes everything that waits for the next frame, for seconds, for a predicate or condition,
  // and for another routine, in that order. Called once per frame by the engine.
  void RunFrame();
  // Resumes the routines waiting for the physics step just taken.
  void RunAfterPhysicsStep();

  std::size_t ActiveCount() const { return active; }
  bool IsStopRequested(std::uint32_t slot) const { return states[slot].stopRequested; }

 private:
  friend struct Routine::promise_type;

  enum class Wait : std::uint8_t { None, Frame, Physics, Seconds, Poll, Routine };
  struct State {
    Routine::Handle coroutine;
    Component* host = nullptr;
    std::uint32_t generation = 1;
    Wait wait = Wait::None;
    bool running = false;
    bool stopRequested = false;
    std::int64_t waitFrame = 0;  // frame in which the wait began
    const std::function<bool()>* predicate = nullptr;
    const WaitCondition* condition = nullptr;
    RoutineHandle target;
    std::uint32_t prevHosted = 0, nextHosted = 0;  // intrusive list of the host's routines
  };
  struct Ref {
    std::uint32_t slot, generation;
  };
  struct Timed {
    double deadline;
    std::uint64_t order;  // keeps equal deadlines first-come, first-served
    Ref ref;
  };

  void Register(std::uint32_t slot, int kind, float seconds, const std::function<bool()>* predicate,
                const WaitCondition* condition, RoutineHandle target);
  void Resume(Ref ref);
  void Finish(std::uint32_t slot);
  bool Live(Ref ref) const;
  void LinkHost(std::uint32_t slot);
  void UnlinkHost(std::uint32_t slot);
  void RunReadyWaiters();
  void ReserveForSlots();

  const Clock& clock;
  std::vector<State> states{1};  // slot 0 unused
  std::vector<std::uint32_t> freeSlots;
  std::size_t active = 0;
  std::uint64_t timedOrder = 0;

  std::vector<Ref> frameWaits, frameWaitsRunning;
  std::vector<Ref> physicsWaits, physicsWaitsRunning;
  std::vector<Timed> timedWaits;  // min-heap on deadline
  std::vector<Timed> timedDeferred;
  std::vector<Ref> pollWaits, pollWaitsRunning;
  std::vector<Ref> routineWaits;  // waiting for another routine's end
  std::vector<Ref> readyWaiters;  // their target ended; resume at the next chance
};

}  // namespace platform

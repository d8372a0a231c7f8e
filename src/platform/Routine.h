#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <variant>

#include "platform/Handle.h"

namespace platform {

class Scheduler;
class Component;

// A deferred routine: a C++20 coroutine that runs a step, awaits one of the waits below, and is
// resumed by the Scheduler when that wait is over. Nothing runs until it is started on a host
// component (Component::StartCoroutine); the first step then runs at once.
//
//   Routine Blink(Lamp& lamp) { for (;;) { lamp.Toggle(); co_await Seconds{0.5f}; } }
//
// Pass what the routine needs as parameters: a coroutine started from a capturing lambda keeps
// pointing into the lambda's closure, which is usually gone by the second step.
class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();  // a routine never started is simply dropped

  explicit operator bool() const { return static_cast<bool>(handle); }
  Handle Release() {
    Handle h = handle;
    handle = {};
    return h;
  }

 private:
  explicit Routine(Handle h) : handle(h) {}
  Handle handle;
};

// Checked reference to a started routine. Answers "not running" once the routine has ended or
// was stopped; awaiting it from another routine waits for that end.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool IsRunning() const;  // false too once its scheduler (its engine) is gone
  explicit operator bool() const { return scheduler.Raw() != nullptr; }  // set, whether or not still running
  bool operator==(const RoutineHandle&) const = default;

 private:
  friend class Scheduler;
  RoutineHandle(Scheduler* s, std::uint32_t sl, std::uint32_t g);
  Handle<Scheduler> scheduler;
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
};

// ---- Wait instructions ----------------------------------------------------------------------

struct NextFrame {};
struct NextPhysicsStep {};
// Game seconds from the moment it is awaited; the same object can be awaited again.
struct Seconds {
  float seconds = 0;
};
// Resumes at the first frame at which the predicate returns true.
struct Until {
  std::function<bool()> predicate;
};
// Resumes at the first frame at which KeepWaiting() returns false; asked once per frame.
class WaitCondition {
 public:
  virtual ~WaitCondition() = default;
  virtual bool KeepWaiting() const = 0;
};

// Any one of the waits above, as a value that can be passed around and awaited again.
using WaitInstruction = std::variant<NextFrame, NextPhysicsStep, Seconds, Until>;

// ---- Coroutine machinery ---------------------------------------------------------------------

struct Routine::promise_type {
  Scheduler* scheduler = nullptr;
  std::uint32_t slot = 0;

  Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception();

  // Frames come from a recycling pool so steady play does not touch the general heap.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;

  struct Awaiter {
    Awaiter(promise_type* p, int k) : promise(p), kind(k) {}
    promise_type* promise;
    int kind;
    float seconds = 0;
    const std::function<bool()>* predicate = nullptr;
    const WaitCondition* condition = nullptr;
    RoutineHandle target;
    bool await_ready() const noexcept;
    void await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  Awaiter await_transform(NextFrame);
  Awaiter await_transform(NextPhysicsStep);
  Awaiter await_transform(Seconds wait);
  Awaiter await_transform(const Until& wait);
  Awaiter await_transform(const WaitCondition& condition);
  Awaiter await_transform(RoutineHandle routine);
  Awaiter await_transform(const WaitInstruction& wait);
  // Starts the nested routine on this routine's host and waits for its end.
  Awaiter await_transform(Routine nested);
};

// Recycles coroutine frames by size class; exposed for the allocation counters of benchmarks.
class RoutineFramePool {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* p, std::size_t size) noexcept;
  static std::size_t BlocksInUse();
};

}  // namespace platform

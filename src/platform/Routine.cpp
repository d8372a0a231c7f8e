/*
 * Supplies coroutine frames from a recycling pool and turns each co_await in a routine into a wait
 * that the Scheduler can queue. An await_transform overload fills an Awaiter with the kind of wait
 * and its data; await_ready decides whether to suspend at all, and await_suspend hands the wait to
 * Scheduler::Register. A Routine owns its frame until Release() passes it to the Scheduler. The
 * pool is one unlocked static, so frames must not be made or freed on two threads at once.
 */
#include "platform/Routine.h"

#include "platform/Log.h"
#include "platform/Scheduler.h"

#include <algorithm>
#include <array>
#include <exception>
#include <new>
#include <vector>

namespace platform {

// The frame held so far is destroyed before the other's is taken, and the source is emptied so
// that two Routines never destroy one frame.
Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle) handle.destroy();
    handle = other.handle;
    other.handle = {};
  }
  return *this;
}

Routine::~Routine() {
  // Still set only if the Scheduler did not take the frame, as when Start refuses an inactive
  // host.
  if (handle) handle.destroy();
}

RoutineHandle::RoutineHandle(Scheduler* s, std::uint32_t sl, std::uint32_t g) : scheduler(s), slot(sl), generation(g) {}

bool RoutineHandle::IsRunning() const {
  const Scheduler* s = scheduler.Get();
  return s && s->IsRunning(*this);
}

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrown only to learn its type. Since nothing leaves this function, the coroutine goes on
    // to its final suspend, and Scheduler::Resume finishes it like one that returned, waking its
    // waiters.
    throw;
  } catch (const std::exception& e) {
    Log::Error("A routine ended with an error: {}", e.what());
  } catch (...) {
    Log::Error("A routine ended with an unknown error.");
  }
}

// ---- Frame pool ------------------------------------------------------------------------------

namespace {
constexpr std::size_t kClassSize = 64;
constexpr std::size_t kClassCount = 32;  // frames up to 2 KiB are pooled; larger ones are rare

// The link is stored inside the free block itself, so a free list needs no memory of its own.
struct FreeBlock {
  FreeBlock* next;
};

// A class with no free block gets as many again as it has made so far (at least 4, at most
// 64 KiB at once) in one piece, so a growing number of routines, one per piece, reaches the
// heap a few times rather than once per routine.
constexpr std::size_t kFirstBlocks = 4;
constexpr std::size_t kMostBytesAtOnce = 64 * 1024;

struct FramePool {
  std::array<FreeBlock*, kClassCount> free{};
  std::array<std::size_t, kClassCount> made{};
  std::size_t inUse = 0;
};

// Called when the class has no free block. For 64-byte blocks successive calls make 4, 4, 8, 16
// and so on up to 1024; for 2048-byte blocks the limit is 32. The pieces are not returned to the
// heap.
FreeBlock* Grow(FramePool& pool, std::size_t index) {
  const std::size_t blockSize = (index + 1) * kClassSize;
  const std::size_t count =
      std::min(std::max(pool.made[index], kFirstBlocks), std::max<std::size_t>(kMostBytesAtOnce / blockSize, 1));
  auto* bytes = static_cast<unsigned char*>(::operator new(count* blockSize));
  pool.made[index] += count;
  // All but the first go to the free list; the first is handed out.
  for (std::size_t i = count - 1; i > 0; --i) {
    auto* block = reinterpret_cast<FreeBlock*>(bytes + i * blockSize);
    block->next = pool.free[index];
    pool.free[index] = block;
  }
  return reinterpret_cast<FreeBlock*>(bytes);
}

FramePool& Pool() {
  static FramePool pool;
  return pool;
}
}  // namespace

void* RoutineFramePool::Allocate(std::size_t size) {
  FramePool& pool = Pool();
  ++pool.inUse;
  // Rounds up to a class: 100 bytes give index 1, a 128-byte block; 2048 give 31, the last class;
  // 2049 give 32 and go to the heap.
  const std::size_t index = (size + kClassSize - 1) / kClassSize - 1;
  if (index >= kClassCount) return ::operator new(size);
  if (FreeBlock* block = pool.free[index]) {
    pool.free[index] = block->next;
    return block;
  }
  return Grow(pool, index);
}

void RoutineFramePool::Free(void* p, std::size_t size) noexcept {
  if (!p) return;
  FramePool& pool = Pool();
  --pool.inUse;
  // Must match the formula in Allocate, or a block would join the list of another size.
  const std::size_t index = (size + kClassSize - 1) / kClassSize - 1;
  if (index >= kClassCount) {
    ::operator delete(p);
    return;
  }
  auto* block = static_cast<FreeBlock*>(p);
  block->next = pool.free[index];
  pool.free[index] = block;
}

std::size_t RoutineFramePool::BlocksInUse() { return Pool().inUse; }

void* Routine::promise_type::operator new(std::size_t size) { return RoutineFramePool::Allocate(size); }

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept { RoutineFramePool::Free(p, size); }

// ---- Awaiting ---------------------------------------------------------------------------------

namespace {
// Scheduler.cpp has the same list, and the value travels between them as an int, so both must keep
// the same order.
enum Kind { KFrame, KPhysics, KSeconds, KPredicate, KCondition, KRoutine };
}

bool Routine::promise_type::Awaiter::await_ready() const noexcept {
  // A routine stopped during its own step suspends at once, whatever it awaits, and ends there.
  if (promise->scheduler->IsStopRequested(promise->slot)) return false;
  // A routine that has ended, or an empty handle, is not waited for. The other kinds always
  // suspend, so even Seconds{0} continues in a later frame at the earliest.
  return kind == KRoutine ? !target.IsRunning() : false;
}

void Routine::promise_type::Awaiter::await_suspend(Handle) noexcept {
  promise->scheduler->Register(promise->slot, kind, seconds, predicate, condition, target);
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(NextFrame) { return Awaiter(this, KFrame); }
Routine::promise_type::Awaiter Routine::promise_type::await_transform(NextPhysicsStep) {
  return Awaiter(this, KPhysics);
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(Seconds wait) {
  Awaiter a(this, KSeconds);
  a.seconds = wait.seconds;
  return a;
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(const Until& wait) {
  Awaiter a(this, KPredicate);
  // Only the address is kept. It stays valid because the awaited operand lives in the coroutine
  // frame until the whole co_await expression is over.
  a.predicate = &wait.predicate;
  return a;
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(const WaitCondition& condition) {
  Awaiter a(this, KCondition);
  a.condition = &condition;
  return a;
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(RoutineHandle routine) {
  Awaiter a(this, KRoutine);
  a.target = routine;
  return a;
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(const WaitInstruction& wait) {
  // The visitor takes a reference because the Until overload keeps an address; that of a copy
  // would dangle once the visitor returned.
  return std::visit([this](const auto& w) { return await_transform(w); }, wait);
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(Routine nested) {
  Awaiter a(this, KRoutine);
  // Start runs the nested routine's first step right here; if it also ends here, await_ready sees
  // that and this routine goes on without suspending. Once a stop is requested, the nested routine
  // is dropped unrun.
  if (!scheduler->IsStopRequested(slot)) a.target = scheduler->Start(scheduler->states[slot].host, std::move(nested));
  return a;
}

}  // namespace platform

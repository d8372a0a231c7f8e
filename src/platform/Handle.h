#pragma once

#include <cstdint>

namespace platform {

// Liveness bookkeeping for objects that others may point at after they are gone. Each tracked
// thing holds a slot; freeing the slot bumps its generation, so stale handles answer "absent".
class Tracked {
 public:
  Tracked();
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked();

  std::uint32_t Slot() const { return slot; }
  std::uint32_t Generation() const { return generation; }

  static bool IsAlive(std::uint32_t slot, std::uint32_t generation);

 private:
  std::uint32_t slot;
  std::uint32_t generation;
};

// Non-owning checked reference. Get() returns nullptr once the target has been destroyed.
template <typename T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) : ptr(target) {  // NOLINT(google-explicit-constructor): handles stand in for pointers
    if (target) {
      const Tracked& t = *target;
      slot = t.Slot();
      generation = t.Generation();
    }
  }

  T* Get() const { return ptr && Tracked::IsAlive(slot, generation) ? ptr : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  // The target as last set, whether alive or not; for identity comparisons only.
  T* Raw() const { return ptr; }
  bool operator==(const Handle& other) const { return ptr == other.ptr && generation == other.generation; }

 private:
  T* ptr = nullptr;
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
};

}  // namespace platform

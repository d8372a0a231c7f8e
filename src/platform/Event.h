#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// Identifies one subscription; pass it back to Unsubscribe. Zero is "no subscription".
struct EventToken {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

// Multicast callback. Subscribers run in subscription order. Raising walks the list as it was
// when the raise began: handlers may subscribe (the newcomer is called from the next raise on)
// or unsubscribe (the removed one is not called again) while it runs. Raising allocates nothing.
template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  EventToken Subscribe(Handler handler) {
    // Slots are heap nodes so a handler stays put while the list grows during a raise.
    slots.push_back(std::make_unique<Slot>(Slot{++lastId, std::move(handler)}));
    return EventToken{lastId};
  }

  // Unknown or already removed tokens are ignored.
  void Unsubscribe(EventToken& token) {
    for (auto& slot : slots) {
      if (slot && slot->id == token.id) {
        if (raising > 0) {
          slot->id = 0;  // dead; compacted when the outermost raise ends
          needsCompaction = true;
        } else {
          slot.reset();
          Compact();
        }
        break;
      }
    }
    token = EventToken{};
  }

  void Raise(Args... args) {
    const std::size_t count = slots.size();
    if (count == 0) return;
    ++raising;
    for (std::size_t i = 0; i < count; ++i) {
      Slot* slot = slots[i].get();
      if (slot && slot->id != 0) slot->handler(args...);
    }
    if (--raising == 0 && needsCompaction) Compact();
  }

  bool HasSubscribers() const {
    for (const auto& slot : slots)
      if (slot && slot->id != 0) return true;
    return false;
  }

  void Clear() {
    if (raising > 0) {
      for (auto& slot : slots)
        if (slot) slot->id = 0;
      needsCompaction = true;
    } else {
      slots.clear();
    }
  }

 private:
  struct Slot {
    std::uint64_t id;
    Handler handler;
  };

  void Compact() {
    std::erase_if(slots, [](const std::unique_ptr<Slot>& s) { return !s || s->id == 0; });
    needsCompaction = false;
  }

  std::vector<std::unique_ptr<Slot>> slots;
  std::uint64_t lastId = 0;
  int raising = 0;
  bool needsCompaction = false;
};

}  // namespace platform

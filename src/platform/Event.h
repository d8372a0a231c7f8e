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
// or unsubscribe (the removed one is not called again) while it runs. Raising allocates nothing,
// and neither does subscribing again after an unsubscribe or a clear: slots are kept for reuse,
// so objects that are pooled and subscribed afresh each time cost no heap in steady play.
template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  EventToken Subscribe(Handler handler) {
    // Slots are heap nodes so a handler stays put while the list grows during a raise.
    std::unique_ptr<Slot> slot;
    if (spare.empty()) {
      slot = std::make_unique<Slot>();
    } else {
      slot = std::move(spare.back());
      spare.pop_back();
    }
    slot->id = ++lastId;
    slot->handler = std::move(handler);
    slots.push_back(std::move(slot));
    return EventToken{lastId};
  }

  // Unknown or already removed tokens are ignored.
  void Unsubscribe(EventToken& token) {
    for (auto& slot : slots) {
      if (slot && slot->id == token.id) {
        slot->id = 0;
        if (raising > 0)
          needsCompaction = true;  // compacted when the outermost raise ends
        else
          Compact();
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
    for (auto& slot : slots)
      if (slot) slot->id = 0;
    if (raising > 0)
      needsCompaction = true;
    else
      Compact();
  }

 private:
  struct Slot {
    std::uint64_t id;
    Handler handler;
  };

  // Dead slots move to the spares, their handlers (and what those hold) released at once.
  void Compact() {
    std::size_t kept = 0;
    for (auto& s : slots) {
      if (s && s->id != 0) {
        slots[kept++] = std::move(s);
      } else if (s) {
        s->handler = nullptr;
        spare.push_back(std::move(s));
      }
    }
    slots.resize(kept);
    needsCompaction = false;
  }

  std::vector<std::unique_ptr<Slot>> slots;
  std::vector<std::unique_ptr<Slot>> spare;
  std::uint64_t lastId = 0;
  int raising = 0;
  bool needsCompaction = false;
};

}  // namespace platform

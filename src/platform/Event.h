#pragma once

#include <array>
#include <cstddef>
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
// or unsubscribe (the removed one is not called again) while it runs.
//
// Raising allocates nothing, and neither do the first InlineCapacity subscriptions of a new
// event nor any subscription after an unsubscribe or a clear: slots live inside the event or
// are kept for reuse, so pooled objects, subscribed afresh each life, cost no heap even in
// their first life. (A handler whose captures outgrow std::function's own buffer still does.)
template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  // Most events have one or two subscribers at a time.
  static constexpr std::size_t InlineCapacity = 2;

  Event() = default;
  // Slots point at each other inside the event, so it stays where it was made.
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  EventToken Subscribe(Handler handler) {
    Slot* slot = TakeSlot();
    slot->id = ++lastId;
    slot->handler = std::move(handler);
    slot->next = nullptr;
    if (tail)
      tail->next = slot;
    else
      head = slot;
    tail = slot;
    return EventToken{lastId};
  }

  // Unknown or already removed tokens are ignored.
  void Unsubscribe(EventToken& token) {
    if (token.id != 0) {
      for (Slot* slot = head; slot; slot = slot->next) {
        if (slot->id == token.id) {
          slot->id = 0;
          if (raising > 0)
            needsCompaction = true;  // unlinked when the outermost raise ends
          else
            Compact();
          break;
        }
      }
    }
    token = EventToken{};
  }

  void Raise(Args... args) {
    // Newcomers are linked after the current tail and so not reached; dead slots stay linked
    // until the raise ends, so the walk never loses its place.
    Slot* const last = tail;
    if (!last) return;
    ++raising;
    for (Slot* slot = head;; slot = slot->next) {
      if (slot->id != 0) slot->handler(args...);
      if (slot == last) break;
    }
    if (--raising == 0 && needsCompaction) Compact();
  }

  bool HasSubscribers() const {
    for (const Slot* slot = head; slot; slot = slot->next)
      if (slot->id != 0) return true;
    return false;
  }

  void Clear() {
    for (Slot* slot = head; slot; slot = slot->next) slot->id = 0;
    if (raising > 0)
      needsCompaction = true;
    else
      Compact();
  }

 private:
  // One subscription. `next` links the live list in subscription order, or the free list.
  struct Slot {
    std::uint64_t id = 0;
    Handler handler;
    Slot* next = nullptr;
  };

  Slot* TakeSlot() {
    if (Slot* slot = freeSlots) {
      freeSlots = slot->next;
      return slot;
    }
    if (inlineUsed < InlineCapacity) return &inlineSlots[inlineUsed++];
    // Heap nodes never move, so the links stay valid as this list grows.
    extraSlots.push_back(std::make_unique<Slot>());
    return extraSlots.back().get();
  }

  // Dead slots move to the free list, their handlers (and what those hold) released at once.
  void Compact() {
    Slot* kept = nullptr;
    Slot* slot = head;
    head = tail = nullptr;
    while (slot) {
      Slot* const following = slot->next;
      if (slot->id != 0) {
        slot->next = nullptr;
        if (kept)
          kept->next = slot;
        else
          head = slot;
        kept = tail = slot;
      } else {
        slot->handler = nullptr;
        slot->next = freeSlots;
        freeSlots = slot;
      }
      slot = following;
    }
    needsCompaction = false;
  }

  std::array<Slot, InlineCapacity> inlineSlots;
  std::vector<std::unique_ptr<Slot>> extraSlots;  // past the inline ones, kept for the event's life
  Slot* head = nullptr;
  Slot* tail = nullptr;
  Slot* freeSlots = nullptr;
  std::size_t inlineUsed = 0;
  std::uint64_t lastId = 0;
  int raising = 0;
  bool needsCompaction = false;
};

}  // namespace platform

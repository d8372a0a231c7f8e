#include "platform/Handle.h"

#include <vector>

namespace platform {
namespace {

// Process-wide: handles must keep answering after the world that made their target is gone.
// Everything runs on the main thread, so no locking.
struct SlotTable {
  std::vector<std::uint32_t> generations{0};  // slot 0 is never handed out
  std::vector<std::uint32_t> freeSlots;
};

SlotTable& Table() {
  static SlotTable table;
  return table;
}

}  // namespace

Tracked::Tracked() {
  SlotTable& t = Table();
  if (!t.freeSlots.empty()) {
    slot = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(t.generations.size());
    t.generations.push_back(1);
  }
  generation = t.generations[slot];
}

Tracked::~Tracked() {
  SlotTable& t = Table();
  ++t.generations[slot];
  t.freeSlots.push_back(slot);
}

bool Tracked::IsAlive(std::uint32_t slot, std::uint32_t generation) {
  const SlotTable& t = Table();
  return slot != 0 && slot < t.generations.size() && t.generations[slot] == generation;
}

}  // namespace platform

#include "progression/ListItem.h"

#include "core/GameData.h"

#include <utility>

namespace UI::ListItems {

platform::EventToken ListItem::SubscribeStartTimer(StartTimerHandler handler) {
  startTimer.push_back({++lastTimerSlot, std::move(handler)});
  const platform::EventToken token{lastTimerSlot};
  OnStartTimerSubscribed();
  return token;
}

void ListItem::UnsubscribeStartTimer(platform::EventToken& token) {
  std::erase_if(startTimer, [&](const TimerSlot& slot) { return slot.id == token.id; });
  token = platform::EventToken{};
}

void ListItem::SendWatchReward(const std::string& /*name*/) {}

bool ListItem::IsLevelLocked() const { return GameData::CurrentLevel() < CurrentLockLevel(); }

void ListItem::InvokeUIRefresh() { refresh.Raise(); }

Utilities::Timer* ListItem::InvokeUIStartTimer(float time) { return InvokeUIStartTimer(time, time); }

Utilities::Timer* ListItem::InvokeUIStartTimer(float initialTime, float time) {
  // A copy, so a handler may unsubscribe while it runs; the last subscriber's countdown is the
  // answer, as with any multicast callback that returns a value.
  const std::vector<TimerSlot> slots = startTimer;
  Utilities::Timer* timer = nullptr;
  for (const TimerSlot& slot : slots) timer = slot.handler(initialTime, time);
  return timer;
}

}  // namespace UI::ListItems

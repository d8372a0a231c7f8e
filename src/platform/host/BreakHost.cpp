#include "platform/host/BreakHost.h"

#include "platform/Log.h"

namespace platform {

namespace {
constexpr std::string_view RewardPrefix = "Reward";
}

bool BreakHost::Start(std::string& /*error*/) { return true; }

void BreakHost::Invoke(std::string_view message) {
  if (!message.starts_with(RewardPrefix)) {
    Log::Debug("host: {}", Log::Printable(message));
    return;
  }
  if (open) {
    // One break at a time: the player is watching one already, a second would pay twice.
    Log::Info("host: a break for {} is open; {} refused", Log::Printable(*open), Log::Printable(message));
    return;
  }
  open.emplace(message);
  BreakOpened.Raise(*open);
}

void BreakHost::Finish() {
  if (!open) return;
  answers.push_back({"GetAndroidMsg", std::move(*open)});
  open.reset();
}

void BreakHost::Cancel() { open.reset(); }

void BreakHost::Poll(std::vector<HostCall>& calls) {
  if (answers.empty()) return;
  for (HostCall& answer : answers) calls.push_back(std::move(answer));
  answers.clear();
}

}  // namespace platform

#pragma once

#include "platform/Event.h"
#include "platform/host/Host.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The desktop's stand-in for a rewarded video: a request ("Reward" + ad type) opens a break,
// which the game's break panel shows; finishing it answers the key as a host would after a video
// watched to the end, cancelling it pays nothing. One break at a time: a request while one is
// open is refused. Every other message only goes to the log.
class BreakHost : public HostBackend {
 public:
  bool Start(std::string& error) override;
  void Invoke(std::string_view message) override;
  void Poll(std::vector<HostCall>& calls) override;

  // Raised with the reward key when a break opens.
  Event<const std::string&> BreakOpened;
  const std::optional<std::string>& Open() const { return open; }
  void Finish();  // answers the open break's key
  void Cancel();  // closes it unanswered

 private:
  std::optional<std::string> open;
  std::vector<HostCall> answers;
};

}  // namespace platform

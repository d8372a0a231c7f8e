#pragma once

#include "platform/Component.h"

#include <string_view>

namespace Utilities {

// The hidden host of routines that belong to no component: routines of plain objects and of
// list items, which are settings data and cannot host routines themselves. Reached through
// CoroutineUtils::CoroutineHandler(), which makes one on first use.
class CoroutineHandler final : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "CoroutineHandler";

  // Names the object "Coroutine Handler" and keeps it out of the scene's object listing.
  void Awake() override;
};

}  // namespace Utilities

/*
 * Keeps two texts and writes the one the flag picks to a world text; Configure only stores them,
 * so nothing changes on display until SetMessageText is called.
 */
#include "transport/LockedScreenMessage.h"

#include "platform/render/WorldText.h"

#include <utility>

namespace Game::Smelters {

void LockedScreenMessage::Configure(platform::WorldText* text, std::string locked, std::string available) {
  lockedMassage = text;
  lockedMessageText = std::move(locked);
  availableMessageText = std::move(available);
}

void LockedScreenMessage::SetMessageText(bool locked) {
  if (platform::WorldText* text = lockedMassage.Get()) text->SetText(locked ? lockedMessageText : availableMessageText);
}

}  // namespace Game::Smelters

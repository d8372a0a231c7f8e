#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Handle.h"
#include "platform/render/WorldText.h"

#include <string>
#include <string_view>
#include <tuple>

namespace Game::Smelters {

// The line in the middle of the second screen's cover: the screen is still locked (the player's
// level is too low for the unlock) or the unlock can be bought now.
class LockedScreenMessage : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "LockedScreenMessage";

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    return std::tuple{Field{"lockedMassage", &LockedScreenMessage::lockedMassage, FieldUse::Required},
                      Field{"lockedMessageText", &LockedScreenMessage::lockedMessageText},
                      Field{"availableMessageText", &LockedScreenMessage::availableMessageText}};
  }

  void Configure(platform::WorldText* text, std::string locked, std::string available);

  void SetMessageText(bool locked);
  platform::WorldText* Text() const { return lockedMassage.Get(); }

 private:
  platform::Handle<platform::WorldText> lockedMassage;
  std::string lockedMessageText;
  std::string availableMessageText;
};

}  // namespace Game::Smelters

#pragma once

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/render/Rect.h"

#include <optional>
#include <string_view>

namespace Game::Audio {

// The game screens as the sounds see them: where each one lies, once they are laid out. The
// screens' manager implements it; defining it here keeps the sounds free of the screens, which
// play sounds themselves.
class SoundScreens : public platform::Component {
 public:
  // Named after its one implementation, for designer-data messages about the manager's field.
  static constexpr std::string_view TypeName = "GameScreensManager";

  // Raised once the screens are laid out.
  platform::Event<> ScreensPlaced;

  virtual bool AreScreensCreated() const = 0;
  // The world rectangle of the screen with that index; none when no screen has it.
  virtual std::optional<platform::Rect> ScreenRect(int index) const = 0;
};

}  // namespace Game::Audio

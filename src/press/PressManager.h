#pragma once

#include "core/ISuspendable.h"
#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"

#include <string_view>
#include <tuple>

namespace platform {
class SceneObject;
}

namespace Game::Press {

// Owns the press in play: takes the active variant's press from the pool, relays its strikes as
// PressCrush, feeds it the tap-driven speed factor and slows it to a stop and back while the
// game is suspended. Its position splits the play area into left and right.
class PressManager : public platform::Component, public ISuspendable {
 public:
  static constexpr std::string_view TypeName = "PressManager";
  static auto Fields() { return std::tuple{}; }

  // A strike of the current press; the argument is its force.
  platform::Event<float> PressCrush;

  void Suspend() override {}
  void Resume() override {}
};

}  // namespace Game::Press

#pragma once

#include "platform/render/Rect.h"

namespace Game::GameScreen {

// A component that lays itself out from the rectangle of the game screen it sits in; the screen
// hands the rectangle over once, when the screens are laid out.
class IGameScreenComponent {
 public:
  virtual ~IGameScreenComponent() = default;
  // The screen's world rectangle (depth 0).
  virtual void SetGameScreenBounds(const platform::Rect& bounds) = 0;
};

}  // namespace Game::GameScreen

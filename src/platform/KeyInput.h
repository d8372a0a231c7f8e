#pragma once

#include "platform/Engine.h"
#include "platform/Event.h"

#include <vector>

namespace platform {

// The keys the game itself reacts to (the window keeps F11 and the developer's letters).
enum class Key { Escape = 0 };

// Per engine: the keys pressed since the last frame, raised in the frame's input phase. The
// window feeds it; headless, tests press keys.
class KeyInput : public EngineService {
 public:
  static KeyInput& Of(Engine& engine);

  KeyInput() = default;
  ~KeyInput() override;
  KeyInput(const KeyInput&) = delete;
  KeyInput& operator=(const KeyInput&) = delete;

  void Press(Key key) { pressed.push_back(key); }
  Event<Key> Pressed;

  void PumpInput() override;

 private:
  Engine* engine = nullptr;
  std::vector<Key> pressed;
  std::vector<Key> raising;
};

}  // namespace platform

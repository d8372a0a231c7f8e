/*
 * Queues key presses and raises them once per frame; PumpInput swaps the queue out first, so a key
 * pressed by a handler waits for the next frame.
 */
#include "platform/KeyInput.h"

namespace platform {

KeyInput::~KeyInput() {
  if (engine) engine->RemoveService(*this);
}

KeyInput& KeyInput::Of(Engine& engine) {
  KeyInput& input = engine.State<KeyInput>();
  if (!input.engine) {
    input.engine = &engine;
    engine.AddService(input);
  }
  return input;
}

void KeyInput::PumpInput() {
  raising.swap(pressed);
  for (const Key key : raising) Pressed.Raise(key);
  raising.clear();
}

}  // namespace platform

#pragma once

namespace platform {

class Engine;

// The short vibration of the device: a rumble on the first connected game controller once the
// program has switched to real controllers, nothing without one. Every request is counted, so
// headless runs and tests see it.
class Vibration {
 public:
  static Vibration& Of(Engine& engine);

  // Opens SDL's game-controller support for this engine (the window does it).
  void UseControllers();
  void Vibrate();
  int Count() const { return count; }

  Vibration() = default;
  ~Vibration();
  Vibration(const Vibration&) = delete;
  Vibration& operator=(const Vibration&) = delete;

 private:
  bool controllers = false;
  void* controller = nullptr;  // the SDL controller last rumbled, kept open so its rumble runs out
  int count = 0;
};

}  // namespace platform

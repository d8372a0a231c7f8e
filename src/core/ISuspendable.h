#pragma once

namespace Game {

// A machine the tubes can pause while a smelter buffer is full. The pair is called repeatedly;
// an implementer ignores a call that changes nothing.
class ISuspendable {
 public:
  virtual void Suspend() = 0;
  virtual void Resume() = 0;

 protected:
  ~ISuspendable() = default;
};

}  // namespace Game

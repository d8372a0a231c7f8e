#pragma once

#include "audio/SoundType.h"

namespace Game::Audio {

// Something that makes a sound of its own when it lands on a belt.
class ISoundable {
 public:
  virtual Audio::SoundType SoundType() const = 0;

 protected:
  ~ISoundable() = default;
};

}  // namespace Game::Audio

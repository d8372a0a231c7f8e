#pragma once

#include "platform/Math.h"

namespace platform {

class AudioBackend;
class Engine;

// The ears of the game: the global volume every sound is heard at (the master fade, the sound
// switch) and the place positional sounds are heard from, the main camera's.
class AudioListener {
 public:
  static AudioListener& Of(Engine& engine);

  // 0..1 (clamped), heard at once.
  void SetGlobalVolume(float volume);
  float GlobalVolume() const { return volume; }
  // The main camera's position at the last frame (the origin before the first).
  Vector3 Position() const { return position; }

  // The gain of a positional sound at `distance` with the given maximum distance: linear from
  // 1 at the listener to 0 at maxDistance and beyond (no maximum: 1).
  static float RollOff(float distance, float maxDistance);

 private:
  friend class Audio;
  void Attach(AudioBackend* to);
  void MoveTo(Vector3 where);

  AudioBackend* backend = nullptr;
  float volume = 1;
  Vector3 position{};
};

}  // namespace platform

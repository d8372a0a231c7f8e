/*
 * Keeps the listener's volume and place, and sends both together to the attached back end whenever
 * one is set.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"

#include <algorithm>

namespace platform {

AudioListener& AudioListener::Of(Engine& engine) { return Audio::Of(engine).Listener(); }

void AudioListener::SetGlobalVolume(float value) {
  volume = std::clamp(value, 0.0f, 1.0f);
  if (backend) backend->SetListener(position, volume);
}

// At distance 2.5 with maxDistance 10 the gain is 0.75.
float AudioListener::RollOff(float distance, float maxDistance) {
  if (maxDistance <= 0) return 1;
  return std::clamp(1.0f - distance / maxDistance, 0.0f, 1.0f);
}

// Sends the stored state at once, so a volume set before any back end was attached still takes
// effect.
void AudioListener::Attach(AudioBackend* to) {
  backend = to;
  if (backend) backend->SetListener(position, volume);
}

void AudioListener::MoveTo(Vector3 where) {
  if (where == position) return;
  position = where;
  if (backend) backend->SetListener(position, volume);
}

}  // namespace platform

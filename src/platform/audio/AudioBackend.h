#pragma once

#include "platform/Math.h"

#include <cstdint>
#include <string_view>

namespace platform {

class AudioClip;

// One playback channel of a back end (an OpenAL source): a clip with gain, pitch, looping and,
// when spatial, a position heard from the listener with linear roll-off to 0 at maxDistance.
using VoiceId = std::uint32_t;

// Where sound goes. The game thread only issues these calls; mixing is the back end's own
// business (OpenAL mixes on its own thread, the loopback back end in EndFrame).
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string_view Name() const = 0;

  // `owner` names the voice in records and logs (the source's object name); voices are made at
  // load and when a source wakes, never per frame.
  virtual VoiceId CreateVoice(std::string_view owner) = 0;
  virtual void DestroyVoice(VoiceId voice) = 0;
  // A pooled voice now plays for another owner (records only).
  virtual void SetOwner(VoiceId /*voice*/, std::string_view /*owner*/) {}

  // A null clip silences the voice. Setting the clip stops it.
  virtual void SetClip(VoiceId voice, const AudioClip* clip) = 0;
  virtual void Play(VoiceId voice) = 0;  // from the start
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetGain(VoiceId voice, float gain) = 0;
  virtual void SetPitch(VoiceId voice, float pitch) = 0;
  virtual void SetLooping(VoiceId voice, bool loop) = 0;
  // Flat: heard at full gain wherever it is. Spatial: positioned, silent beyond maxDistance.
  virtual void SetSpatial(VoiceId voice, bool spatial, float maxDistance) = 0;
  virtual void SetPosition(VoiceId voice, Vector3 position) = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;

  virtual void SetListener(Vector3 position, float gain) = 0;
  // Game time passed since the last call (after every frame).
  virtual void EndFrame(float dt) = 0;
  // The application went to the background (true) or came back: the mix holds meanwhile.
  virtual void SetPaused(bool /*paused*/) {}
};

}  // namespace platform

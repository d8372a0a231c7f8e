#pragma once

#include "platform/audio/AudioBackend.h"

#include <string>
#include <vector>

namespace platform {

// What a null back end saw, one entry per call while recording.
struct AudioCall {
  enum class Kind { Clip, Play, Stop, Gain, Pitch, Loop, Spatial, Position, Listener };
  std::string source;  // the voice's owner (a one-shot's: its source's); empty for the listener
  VoiceId voice = 0;
  Kind kind = Kind::Play;
  std::string clip;  // Clip, Play: the clip's name (empty: none)
  float value = 0;   // Gain, Pitch, Listener: the value; Loop, Spatial: 1 or 0; Spatial: see maxDistance
  float maxDistance = 0;
  Vector3 position{};  // Position, Listener
};

// Plays nothing, in game time: a voice plays from Play for its clip's length over its pitch
// (for ever when looping) and then stops, so IsPlaying answers as a real back end would.
// Recording (off until asked for) keeps every call for tests.
class NullAudioBackend : public AudioBackend {
 public:
  std::string_view Name() const override { return "null"; }

  void SetRecording(bool on) { recording = on; }
  const std::vector<AudioCall>& Calls() const { return calls; }
  void ClearCalls() { calls.clear(); }

  VoiceId CreateVoice(std::string_view owner) override;
  void DestroyVoice(VoiceId voice) override;
  void SetOwner(VoiceId voice, std::string_view owner) override;
  void SetClip(VoiceId voice, const AudioClip* clip) override;
  void Play(VoiceId voice) override;
  void Stop(VoiceId voice) override;
  void SetGain(VoiceId voice, float gain) override;
  void SetPitch(VoiceId voice, float pitch) override;
  void SetLooping(VoiceId voice, bool loop) override;
  void SetSpatial(VoiceId voice, bool spatial, float maxDistance) override;
  void SetPosition(VoiceId voice, Vector3 position) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetListener(Vector3 position, float gain) override;
  void EndFrame(float dt) override;

  // The gain a voice would be heard at now: its gain, the listener's, and its roll-off.
  float HeardGain(VoiceId voice) const;

 private:
  struct Voice {
    std::string owner;
    const AudioClip* clip = nullptr;
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    bool spatial = false;
    float maxDistance = 0;
    Vector3 position{};
    bool playing = false;
    float left = 0;  // game seconds until a non-looping play ends
    bool live = false;
  };
  void Record(VoiceId voice, AudioCall::Kind kind, float value = 0);

  std::vector<Voice> voices;
  std::vector<AudioCall> calls;
  Vector3 listener{};
  float listenerGain = 1;
  bool recording = false;
};

}  // namespace platform

#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Math.h"
#include "platform/audio/AudioBackend.h"

#include <string>
#include <string_view>
#include <tuple>

namespace platform {

class AudioClip;

// Plays clips from its scene object: one voice of its own for Play / Stop, extra voices from
// the engine's one-shot pool for PlayOneShot (the oldest is taken over when all are busy). Flat
// (heard alike everywhere) or spatial: positioned at its object, heard from the listener with
// linear roll-off to silence at maxDistance. Never plays by itself unless playOnAwake.
// Usable before it wakes (settings are kept and applied when its voice is made).
class AudioSource : public Component {
 public:
  static constexpr std::string_view TypeName = "AudioSource";
  static constexpr float MinPitch = 0.05f;
  static constexpr float MaxPitch = 4.0f;

  static auto Fields() {
    return std::tuple{Field{"clip", &AudioSource::clipName, FieldUse::AudioClip},
                      Field{"volume", &AudioSource::volume, Range::Between(0, 1)},
                      Field{"pitch", &AudioSource::pitch, Range::Between(MinPitch, MaxPitch)},
                      Field{"loop", &AudioSource::loop},
                      Field{"spatial", &AudioSource::spatial},
                      Field{"maxDistance", &AudioSource::maxDistance},
                      Field{"playOnAwake", &AudioSource::playOnAwake}};
  }

  const AudioClip* Clip() const { return clip; }
  void SetClip(const AudioClip* value);  // stops what plays
  float Volume() const { return volume; }
  void SetVolume(float value);  // clamped to 0..1; one-shots of this source follow
  float Pitch() const { return pitch; }
  void SetPitch(float value);  // clamped to MinPitch..MaxPitch; the next one-shots use it too
  bool Loop() const { return loop; }
  void SetLoop(bool value);
  bool Spatial() const { return spatial; }
  void SetSpatial(bool value);
  float MaxDistance() const { return maxDistance; }
  void SetMaxDistance(float value);  // world units; <= 0: no roll-off

  void Play();  // the clip from its start (none: nothing)
  void Stop();  // this source's voice and its one-shots
  // The clip once more over whatever plays, at the volume and pitch as they stand.
  void PlayOneShot(const AudioClip* oneShot);
  bool IsPlaying() const;  // its own voice (not the one-shots)

  // Its own voice in the back end (made on first use): tests find its calls by the object name.
  VoiceId Voice();

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

  ~AudioSource() override;

 private:
  friend class Audio;
  void MakeVoice();
  void FollowObject();

  std::string clipName;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool spatial = false;
  float maxDistance = 10;
  bool playOnAwake = false;

  const AudioClip* clip = nullptr;
  class Audio* audio = nullptr;  // set with the voice
  VoiceId voice = 0;
  bool hasVoice = false;
  Vector3 sentPosition{};
  bool positionSent = false;
  bool started = false;  // since the last Stop; a voice that ran out by itself still counts
};

}  // namespace platform

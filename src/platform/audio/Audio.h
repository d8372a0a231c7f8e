#pragma once

#include "platform/Engine.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioListener.h"

#include <array>
#include <memory>
#include <vector>

namespace platform {

class AudioSource;
class NullAudioBackend;

// The sound of one engine: its back end (a silent null one until the program picks another),
// its clips, its listener, and a fixed pool of extra voices for overlapping one-shots. After
// every frame it moves the listener to the main camera and each spatial source to its object,
// then hands the frame's time to the back end.
class Audio : public EngineService {
 public:
  static constexpr int OneShotVoices = 24;

  static Audio& Of(Engine& engine);

  // Before any source makes its voice (the program does it before loading the scene).
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& Backend() { return *backend; }
  // The back end when it is the null one (headless, tests), else null.
  NullAudioBackend* Null();

  AudioClips& Clips() { return clips; }
  AudioListener& Listener() { return listener; }

  void Render() override;
  void ApplicationPause(bool paused) override;

  Audio();
  ~Audio() override;
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

 private:
  friend class AudioSource;
  struct OneShot {
    VoiceId voice = 0;
    AudioSource* owner = nullptr;
    const AudioClip* clip = nullptr;
    double endsAt = 0;  // game time its clip ends, at the pitch it started with
    std::uint64_t started = 0;
    bool spatial = false;
    float maxDistance = 0;
  };
  void Add(AudioSource& source);
  void Remove(AudioSource& source);
  void PlayOneShot(AudioSource& owner, const AudioClip& clip);
  void StopOneShots(const AudioSource& owner);
  void SetOneShotGain(const AudioSource& owner, float gain);

  Engine* engine = nullptr;
  std::unique_ptr<AudioBackend> backend;
  AudioClips clips;
  AudioListener listener;
  std::vector<AudioSource*> sources;  // those with a voice
  std::array<OneShot, OneShotVoices> oneShots{};
  bool oneShotsMade = false;
  std::uint64_t oneShotSerial = 0;
  bool voicesMade = false;
};

}  // namespace platform

#pragma once

#include "audio/SoundScreens.h"
#include "audio/SoundType.h"
#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"

#include <functional>
#include <string_view>

namespace platform {
class AudioClip;
class AudioSource;
}  // namespace platform

namespace Game::Audio {

class Sound;
class SoundSettings;

// Plays one sound of the catalogue through the audio source on its object: the entry's volume
// times the master volume, its pitch or a random one of its range, its clip or a random one of
// its list. Fades and delays are routines hosted here; a new Play or Stop cancels the running
// one. An entry that belongs to a game screen sits at that screen and is heard positionally.
class AudioSourceListener final : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "AudioSourceListener";

  // The sound's full volume: the entry's volume times the master volume.
  float InitialVolume() const { return initialVolume; }
  Audio::SoundType SoundType() const { return soundType; }
  float Pitch() const;
  void SetPitch(float value);
  float Volume() const;
  void SetVolume(float value);
  bool IsPlaying() const;

  // Takes the entry; the source is positional when the entry belongs to a game screen, which
  // places it once the screens are laid out. screens may be null.
  void Initialize(const SoundSettings* settings, const Sound* sound, SoundScreens* screens);

  void Play(bool loop = false);
  // Plays from volume 0, rising to the full volume over volumeIncreaseTime.
  void Play(float volumeIncreaseTime, bool loop);
  // The same, after `delay` seconds; a Play or Stop before then cancels it.
  void Play(float delay, float volumeIncreaseTime, bool loop);
  // Lowers the volume to 0 over volumeDecreaseTime, then stops and calls callback (optional).
  void Stop(float volumeDecreaseTime, std::function<void()> callback = {});
  void Stop();
  // One clip over whatever plays, at the volume and pitch as they stand.
  void PlayOneShot();
  // A pitch drawn from the entry's range, when it uses one; else the pitch stays.
  void SetRandomPitch();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void StopVolumeChange();
  void ChooseClipAndPitch();
  const platform::AudioClip* ChooseClip() const;
  void PlaceAtScreen();

  float initialVolume = 1;
  const SoundSettings* soundSettings = nullptr;
  Audio::SoundType soundType{};
  const Sound* currentSound = nullptr;
  platform::Handle<platform::AudioSource> audioSource;
  platform::RoutineHandle changeVolumeRoutine;
  platform::Handle<SoundScreens> screens;
  platform::EventToken screensToken;
};

}  // namespace Game::Audio

#include "audio/AudioSourceListener.h"

#include "audio/Sound.h"
#include "audio/SoundScreens.h"
#include "audio/SoundSettings.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"

#include <algorithm>

namespace Game::Audio {
namespace {

// The sounds draw their pitches and clips from a stream of their own, so whether and what a run
// plays never changes what happens in it (same seed, same game, with or without sound).
struct SoundRandom {
  platform::Random random{0x50495443};
};
platform::Random& Rng() { return platform::Engine::Current()->State<SoundRandom>().random; }

// Moves the listener's volume from where it stands to target over `time` seconds, one step a
// frame, and lands on target exactly (at once for time <= 0), then stops the sound when asked
// and runs done. The stop is a flag rather than a wrapper around done, which would not fit in
// std::function's own buffer and so cost a heap block at every faded stop.
platform::Routine ChangeVolume(AudioSourceListener* listener, float time, float target, std::function<void()> done,
                               bool stopAtEnd = false) {
  const float start = listener->Volume();
  const platform::Clock& clock = platform::Engine::Current()->Time();
  float t = 0;
  while (t < time) {
    t = std::min(t + clock.DeltaTime(), time);
    listener->SetVolume(t >= time ? target : start + (target - start) * t / time);
    if (t < time) co_await platform::NextFrame{};
  }
  listener->SetVolume(target);
  if (stopAtEnd) listener->Stop();
  if (done) done();
}

platform::Routine PlayAfter(AudioSourceListener* listener, float delay, float volumeIncreaseTime, bool loop) {
  co_await platform::Seconds{delay};
  listener->Play(volumeIncreaseTime, loop);
}

}  // namespace

void AudioSourceListener::Awake() {
  // Brings its own source, which never plays by itself.
  auto* source = GetComponent<platform::AudioSource>();
  if (!source) source = &Object().AddComponent<platform::AudioSource>();
  audioSource = source;
}

void AudioSourceListener::Initialize(const SoundSettings* settings, const Sound* sound, SoundScreens* gameScreens) {
  soundSettings = settings;
  currentSound = sound;
  if (!sound) return;
  soundType = sound->SoundType();
  if (platform::AudioSource* source = audioSource.Get()) source->SetSpatial(sound->ConfineSoundToGameScreen());
  if (SoundScreens* old = screens.Get()) old->ScreensPlaced.Unsubscribe(screensToken);
  screens = gameScreens;
  if (!gameScreens) return;
  screensToken = gameScreens->ScreensPlaced.Subscribe([this] { PlaceAtScreen(); });
  // The screens are laid out when their manager wakes, usually before the sounds are made.
  if (gameScreens->AreScreensCreated()) PlaceAtScreen();
}

void AudioSourceListener::Start() {
  if (soundSettings) currentSound = &soundSettings->GetSound(soundType);
  if (!currentSound) return;
  if (!currentSound->UsePitchRange()) SetPitch(currentSound->Pitch());
  initialVolume = currentSound->SoundVolume() * (soundSettings ? soundSettings->MasterVolume() : 1.0f);
  SetVolume(initialVolume);
}

void AudioSourceListener::OnDestroy() {
  if (SoundScreens* s = screens.Get()) s->ScreensPlaced.Unsubscribe(screensToken);
}

float AudioSourceListener::Pitch() const {
  const platform::AudioSource* source = audioSource.Get();
  return source ? source->Pitch() : 1.0f;
}
void AudioSourceListener::SetPitch(float value) {
  if (platform::AudioSource* source = audioSource.Get()) source->SetPitch(value);
}
float AudioSourceListener::Volume() const {
  const platform::AudioSource* source = audioSource.Get();
  return source ? source->Volume() : 0.0f;
}
void AudioSourceListener::SetVolume(float value) {
  if (platform::AudioSource* source = audioSource.Get()) source->SetVolume(value);
}
bool AudioSourceListener::IsPlaying() const {
  const platform::AudioSource* source = audioSource.Get();
  return source && source->IsPlaying();
}

void AudioSourceListener::Play(bool loop) {
  StopVolumeChange();
  SetVolume(initialVolume);
  platform::AudioSource* source = audioSource.Get();
  if (!source) return;
  source->SetLoop(loop);
  if (!currentSound || !currentSound->IsSoundEnabled()) return;
  SetRandomPitch();
  const platform::AudioClip* clip = ChooseClip();
  source->SetClip(clip);
  if (clip) source->Play();
}

void AudioSourceListener::Play(float volumeIncreaseTime, bool loop) {
  Play(loop);
  SetVolume(0);
  changeVolumeRoutine = StartCoroutine(ChangeVolume(this, volumeIncreaseTime, initialVolume, {}));
}

void AudioSourceListener::Play(float delay, float volumeIncreaseTime, bool loop) {
  StopVolumeChange();
  changeVolumeRoutine = StartCoroutine(PlayAfter(this, delay, volumeIncreaseTime, loop));
}

void AudioSourceListener::Stop(float volumeDecreaseTime, std::function<void()> callback) {
  StopVolumeChange();
  if (volumeDecreaseTime <= 0) {
    // At once, at the volume it had: a later Play sets its own.
    Stop();
    if (callback) callback();
    return;
  }
  changeVolumeRoutine = StartCoroutine(ChangeVolume(this, volumeDecreaseTime, 0, std::move(callback), true));
}

void AudioSourceListener::Stop() {
  StopVolumeChange();
  if (platform::AudioSource* source = audioSource.Get()) source->Stop();
}

void AudioSourceListener::PlayOneShot() {
  if (!currentSound || !currentSound->IsSoundEnabled()) return;
  platform::AudioSource* source = audioSource.Get();
  const platform::AudioClip* clip = ChooseClip();
  if (source && clip) source->PlayOneShot(clip);
}

void AudioSourceListener::SetRandomPitch() {
  if (currentSound && currentSound->UsePitchRange())
    SetPitch(Rng().Range(currentSound->MinPitch(), currentSound->MaxPitch()));
}

void AudioSourceListener::StopVolumeChange() {
  if (changeVolumeRoutine) StopCoroutine(changeVolumeRoutine);
  changeVolumeRoutine = {};
}

const platform::AudioClip* AudioSourceListener::ChooseClip() const {
  const auto& clips = platform::AudioClips::Of(GetEngine());
  if (!currentSound->UseRandomAudioClipsRange()) return clips.Find(currentSound->AudioClip());
  const auto& list = currentSound->AudioClipsList();
  if (list.empty()) return nullptr;
  return clips.Find(list[static_cast<std::size_t>(Rng().Range(0, static_cast<int>(list.size())))]);
}

void AudioSourceListener::PlaceAtScreen() {
  const SoundScreens* gameScreens = screens.Get();
  if (!currentSound || !currentSound->ConfineSoundToGameScreen() || !gameScreens) return;
  const auto rect = gameScreens->ScreenRect(currentSound->GameScreenIndex());
  if (!rect) {
    platform::Log::Error("AudioSourceListener: {} belongs to game screen {}, which does not exist",
                         currentSound->Name(), currentSound->GameScreenIndex());
    return;
  }
  const platform::Camera* camera = platform::Camera::Main(GetEngine());
  const float z = camera ? camera->Object().GetTransform().Position().z : 0.0f;
  const platform::Vector2 centre = rect->Center();
  Object().GetTransform().SetPosition({centre.x, centre.y, z});
  if (platform::AudioSource* source = audioSource.Get()) source->SetMaxDistance(rect->Width() / 2);
}

}  // namespace Game::Audio

/*
 * Plays a scene object's sounds through a back end voice that is made the first time it is needed.
 * Setters store their value and pass it on only if the voice exists; MakeVoice later sends all
 * stored settings in one go. One-shots go through Audio, which is told of the source when its
 * voice is made and again before that voice is destroyed.
 */
#include "platform/audio/AudioSource.h"

#include "platform/SceneObject.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"

#include <algorithm>

namespace platform {

// Covers a source that still has its voice because OnDestroy did not run; otherwise hasVoice is
// already false.
AudioSource::~AudioSource() {
  if (hasVoice && audio) {
    audio->Remove(*this);
    audio->Backend().DestroyVoice(voice);
  }
}

void AudioSource::MakeVoice() {
  if (hasVoice) return;
  audio = &Audio::Of(GetEngine());
  AudioBackend& backend = audio->Backend();
  // The designer's clip, also for a source used before its object first woke.
  if (!clip && !clipName.empty()) clip = audio->Clips().Find(clipName);
  voice = backend.CreateVoice(Object().Name());
  hasVoice = true;
  audio->Add(*this);
  backend.SetClip(voice, clip);
  backend.SetGain(voice, volume);
  backend.SetPitch(voice, pitch);
  backend.SetLooping(voice, loop);
  backend.SetSpatial(voice, spatial, maxDistance);
  if (spatial) FollowObject();
}

VoiceId AudioSource::Voice() {
  MakeVoice();
  return voice;
}

// Sends the position only when it differs from the last one sent, so an object at rest costs no
// back end calls.
void AudioSource::FollowObject() {
  const Vector3 where = Object().GetTransform().Position();
  if (positionSent && where == sentPosition) return;
  sentPosition = where;
  positionSent = true;
  audio->Backend().SetPosition(voice, where);
}

void AudioSource::Awake() {
  MakeVoice();
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  if (!hasVoice) return;
  audio->Remove(*this);
  audio->Backend().DestroyVoice(voice);
  // Keeps the destructor from destroying the same id again, which a back end may by then have
  // given to another source.
  hasVoice = false;
}

void AudioSource::SetClip(const AudioClip* value) {
  clip = value;
  if (hasVoice) audio->Backend().SetClip(voice, clip);
}

void AudioSource::SetVolume(float value) {
  value = std::clamp(value, 0.0f, 1.0f);
  // Compared after clamping: at volume 1, setting 3 becomes 1 and sends nothing.
  if (value == volume) return;
  volume = value;
  if (!hasVoice) return;
  audio->Backend().SetGain(voice, volume);
  audio->SetOneShotGain(*this, volume);
}

void AudioSource::SetPitch(float value) {
  value = std::clamp(value, MinPitch, MaxPitch);
  if (value == pitch) return;
  pitch = value;
  // Unlike the volume, a new pitch goes to the source's own voice only, not to one-shots already
  // playing.
  if (hasVoice) audio->Backend().SetPitch(voice, pitch);
}

void AudioSource::SetLoop(bool value) {
  if (value == loop) return;
  loop = value;
  if (hasVoice) audio->Backend().SetLooping(voice, loop);
}

void AudioSource::SetSpatial(bool value) {
  if (value == spatial) return;
  spatial = value;
  if (!hasVoice) return;
  audio->Backend().SetSpatial(voice, spatial, maxDistance);
  // Forgets the last sent position, so FollowObject sends it again even if the object has not
  // moved.
  positionSent = false;
  if (spatial) FollowObject();
}

void AudioSource::SetMaxDistance(float value) {
  if (value == maxDistance) return;
  maxDistance = value;
  if (hasVoice) audio->Backend().SetSpatial(voice, spatial, maxDistance);
}

void AudioSource::Play() {
  MakeVoice();
  if (!clip) return;
  // Placed before Play, so the sound starts where the object is now.
  if (spatial) FollowObject();
  started = true;
  audio->Backend().Play(voice);
}

void AudioSource::Stop() {
  // Without a voice there can be no one-shots either, since PlayOneShot makes the voice first.
  if (!hasVoice) return;
  started = false;
  audio->Backend().Stop(voice);
  audio->StopOneShots(*this);
}

void AudioSource::PlayOneShot(const AudioClip* oneShot) {
  if (!oneShot) return;
  MakeVoice();
  audio->PlayOneShot(*this, *oneShot);
}

bool AudioSource::IsPlaying() const { return hasVoice && audio->Backend().IsPlaying(voice); }

}  // namespace platform

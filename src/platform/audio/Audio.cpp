/*
 * Plays an engine's audio sources through a replaceable back end, starting with a
 * NullAudioBackend. Of registers the service with its engine, whose clock the one-shot methods and
 * Render read, so an Audio has to be reached that way. SetBackend must come before the first
 * source or one-shot. One-shots share a fixed pool of voices, where endsAt tells whether a voice
 * is still busy; Render places the listener and the started spatial sources before it ends the
 * back end's frame.
 */
#include "platform/audio/Audio.h"

#include "platform/SceneObject.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/render/Camera.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

Audio::Audio() : backend(std::make_unique<NullAudioBackend>()) { listener.Attach(backend.get()); }

Audio::~Audio() {
  // A source that outlives this object must not keep a pointer to it.
  for (AudioSource* source : sources) {
    source->hasVoice = false;
    source->audio = nullptr;
  }
  if (engine) engine->RemoveService(*this);
}

Audio& Audio::Of(Engine& engine) {
  Audio& audio = engine.State<Audio>();
  if (!audio.engine) {
    audio.engine = &engine;
    engine.AddService(audio);
  }
  return audio;
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> next) {
  if (!next) throw std::invalid_argument("Audio::SetBackend: no back end");
  // Voices belong to the back end that made them, so none may exist when it is replaced.
  if (voicesMade) throw std::logic_error("Audio::SetBackend: voices exist already; choose the back end first");
  backend = std::move(next);
  listener.Attach(backend.get());
}

NullAudioBackend* Audio::Null() { return dynamic_cast<NullAudioBackend*>(backend.get()); }

void Audio::Add(AudioSource& source) {
  voicesMade = true;
  sources.push_back(&source);
}

void Audio::Remove(AudioSource& source) {
  std::erase(sources, &source);
  // The removed source's shots stop, and an endsAt of 0 puts their voices back among the free
  // ones.
  for (OneShot& shot : oneShots)
    if (shot.owner == &source) {
      backend->Stop(shot.voice);
      shot.owner = nullptr;
      shot.endsAt = 0;
    }
}

void Audio::PlayOneShot(AudioSource& owner, const AudioClip& clip) {
  if (!oneShotsMade) {
    // The whole pool at once, the first time: later one-shots make nothing.
    for (int i = 0; i < OneShotVoices; ++i) oneShots[i].voice = backend->CreateVoice("one-shot");
    oneShotsMade = true;
    voicesMade = true;
  }
  const double now = engine->Time().Time();
  OneShot* chosen = nullptr;
  for (OneShot& shot : oneShots) {
    if (shot.endsAt <= now) {
      chosen = &shot;
      break;
    }
    if (!chosen || shot.started < chosen->started) chosen = &shot;  // the oldest, if none is free
  }
  OneShot& shot = *chosen;
  shot.owner = &owner;
  // A serial orders the shots instead of the time, since several can start at the same time within
  // one frame.
  shot.started = ++oneShotSerial;
  // Pitch changes the speed: a clip of length 2 at pitch 2 is over after 1.
  shot.endsAt = now + clip.Length() / owner.pitch;
  backend->SetOwner(shot.voice, owner.Object().Name());
  // Play restarts a voice from the start: the same clip again needs no new buffer.
  if (shot.clip != &clip) {
    shot.clip = &clip;
    backend->SetClip(shot.voice, &clip);
  }
  backend->SetGain(shot.voice, owner.volume);
  backend->SetPitch(shot.voice, owner.pitch);
  if (shot.spatial != owner.spatial || shot.maxDistance != owner.maxDistance) {
    shot.spatial = owner.spatial;
    shot.maxDistance = owner.maxDistance;
    backend->SetSpatial(shot.voice, shot.spatial, shot.maxDistance);
  }
  // Set once, before the voice starts: Render moves sources, not one-shots, so the sound stays
  // where it began.
  if (owner.spatial) backend->SetPosition(shot.voice, owner.Object().GetTransform().Position());
  backend->Play(shot.voice);
}

void Audio::StopOneShots(const AudioSource& owner) {
  const double now = engine->Time().Time();
  // A finished shot keeps its owner until its voice is used again, so endsAt is tested as well.
  for (OneShot& shot : oneShots)
    if (shot.owner == &owner && shot.endsAt > now) {
      backend->Stop(shot.voice);
      shot.endsAt = 0;
    }
}

void Audio::SetOneShotGain(const AudioSource& owner, float gain) {
  const double now = engine->Time().Time();
  for (OneShot& shot : oneShots)
    if (shot.owner == &owner && shot.endsAt > now) backend->SetGain(shot.voice, gain);
}

void Audio::Render() {
  // Without a main camera the listener stays where it was.
  if (const Camera* camera = Camera::Main(*engine)) listener.MoveTo(camera->Object().GetTransform().Position());
  // Only a started voice is heard where its object is; Play places a voice before it starts.
  for (AudioSource* source : sources)
    if (source->spatial && source->started) source->FollowObject();
  backend->EndFrame(engine->Time().DeltaTime());
}

void Audio::ApplicationPause(bool paused) {
  // The mix stops with the game, and goes on where it was.
  backend->SetPaused(paused);
}

}  // namespace platform

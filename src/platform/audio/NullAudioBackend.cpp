/*
 * Models voices without making sound, counting down game time so that plays end when they should.
 * A voice id is an index into voices, so slots are reset and reused but never erased. Setters
 * change the voice first and call Record last, because Record copies the clip, distance and
 * position from the voice's new state. Time moves only in EndFrame.
 */
#include "platform/audio/NullAudioBackend.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"

namespace platform {

// Takes the lowest free slot before growing the vector. Ids start at 0, so 0 is a valid voice.
VoiceId NullAudioBackend::CreateVoice(std::string_view owner) {
  for (VoiceId id = 0; id < voices.size(); ++id)
    if (!voices[id].live) {
      voices[id] = Voice{std::string(owner)};
      voices[id].live = true;
      return id;
    }
  voices.push_back(Voice{std::string(owner)});
  voices.back().live = true;
  return static_cast<VoiceId>(voices.size() - 1);
}

void NullAudioBackend::DestroyVoice(VoiceId voice) {
  // Resetting the slot clears live, which frees the id for the next CreateVoice.
  if (voice < voices.size()) voices[voice] = Voice{};
}

void NullAudioBackend::SetOwner(VoiceId voice, std::string_view owner) {
  // Names matter only to the record; a run that does not record keeps its frames free of copies.
  if (recording && voice < voices.size()) voices[voice].owner = owner;
}

void NullAudioBackend::Record(VoiceId voice, AudioCall::Kind kind, float value) {
  if (!recording) return;
  // Unchecked index: the setters have already gone through at(), which throws for an id out of
  // range.
  const Voice& v = voices[voice];
  AudioCall call;
  call.source = v.owner;
  call.voice = voice;
  call.kind = kind;
  call.value = value;
  if (kind == AudioCall::Kind::Clip || kind == AudioCall::Kind::Play) call.clip = v.clip ? v.clip->Name() : "";
  if (kind == AudioCall::Kind::Spatial) call.maxDistance = v.maxDistance;
  if (kind == AudioCall::Kind::Position) call.position = v.position;
  calls.push_back(std::move(call));
}

void NullAudioBackend::SetClip(VoiceId voice, const AudioClip* clip) {
  Voice& v = voices.at(voice);
  v.clip = clip;
  v.playing = false;
  Record(voice, AudioCall::Kind::Clip);
}

void NullAudioBackend::Play(VoiceId voice) {
  Voice& v = voices.at(voice);
  // A clip without samples counts as not playing from the start.
  v.playing = v.clip != nullptr && !v.clip->Samples().empty();
  // A 2 second clip at pitch 0.5 lasts 4 seconds.
  v.left = v.clip ? v.clip->Length() / v.pitch : 0;
  Record(voice, AudioCall::Kind::Play);
}

void NullAudioBackend::Stop(VoiceId voice) {
  voices.at(voice).playing = false;
  Record(voice, AudioCall::Kind::Stop);
}

void NullAudioBackend::SetGain(VoiceId voice, float gain) {
  voices.at(voice).gain = gain;
  Record(voice, AudioCall::Kind::Gain, gain);
}

void NullAudioBackend::SetPitch(VoiceId voice, float pitch) {
  Voice& v = voices.at(voice);
  // What is left of the clip plays out at the new rate.
  if (v.playing && pitch > 0) v.left *= v.pitch / pitch;
  // Stored after the scaling above, which needs the old pitch: 3 seconds left at pitch 1 become
  // 1.5 at pitch 2.
  v.pitch = pitch;
  Record(voice, AudioCall::Kind::Pitch, pitch);
}

void NullAudioBackend::SetLooping(VoiceId voice, bool loop) {
  voices.at(voice).loop = loop;
  Record(voice, AudioCall::Kind::Loop, loop ? 1.0f : 0.0f);
}

void NullAudioBackend::SetSpatial(VoiceId voice, bool spatial, float maxDistance) {
  Voice& v = voices.at(voice);
  v.spatial = spatial;
  v.maxDistance = maxDistance;
  Record(voice, AudioCall::Kind::Spatial, spatial ? 1.0f : 0.0f);
}

void NullAudioBackend::SetPosition(VoiceId voice, Vector3 position) {
  voices.at(voice).position = position;
  Record(voice, AudioCall::Kind::Position);
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const { return voice < voices.size() && voices[voice].playing; }

void NullAudioBackend::SetListener(Vector3 position, float gain) {
  // Kept even when not recording, since HeardGain reads both values.
  listener = position;
  listenerGain = gain;
  if (!recording) return;
  AudioCall call;
  // The entry's voice stays at its default 0, which is also a real id, so the kind is what marks a
  // listener call.
  call.kind = AudioCall::Kind::Listener;
  call.value = gain;
  call.position = position;
  calls.push_back(std::move(call));
}

void NullAudioBackend::EndFrame(float dt) {
  for (Voice& v : voices) {
    // A looping voice keeps its remaining time untouched; if looping is turned off, the countdown
    // goes on from there.
    if (!v.playing || v.loop) continue;
    v.left -= dt;
    if (v.left <= 0) v.playing = false;
  }
}

float NullAudioBackend::HeardGain(VoiceId voice) const {
  const Voice& v = voices.at(voice);
  float gain = v.gain * listenerGain;
  // Gain 0.8, listener gain 0.5 and distance 5 of 10 give 0.2.
  if (v.spatial) gain *= AudioListener::RollOff(Vector3::Distance(v.position, listener), v.maxDistance);
  return gain;
}

}  // namespace platform

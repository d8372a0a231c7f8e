/*
 * Leads from a sound type to the wrapper that plays it: the running engine's catalogue, then the
 * scene's sound manager, then its wrapper, with null when there is no engine, catalogue or
 * matching wrapper. The player's two switches live in the engine's store instead, and using them
 * with no engine running throws.
 */
#include "audio/SoundSettings.h"

#include "audio/SoundManager.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/Vibration.h"
#include "platform/data/DataIssues.h"
#include "platform/data/SettingsStore.h"
#include "runtime/OnePerMember.h"
#include "runtime/StringUtils.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Game::Audio {
namespace {

platform::Engine& CurrentEngine() {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) throw std::logic_error("SoundSettings used with no engine running");
  return *engine;
}

}  // namespace

const SoundSettings* SoundSettings::Current() {
  platform::Engine* engine = platform::Engine::Current();
  return engine ? platform::SettingsStore::Of(*engine).Find<SoundSettings>() : nullptr;
}

AudioSourceListener* SoundSettings::Source(SoundType type) {
  const SoundSettings* settings = Current();
  return settings ? settings->GetAudioSource(type) : nullptr;
}

// Searches in list order and throws out_of_range rather than returning null; the reference points
// into sounds.
const Sound& SoundSettings::GetSound(SoundType type) const {
  for (const Sound& sound : sounds)
    if (sound.SoundType() == type) return sound;
  throw std::out_of_range(fmt::format("SoundSettings: no entry for sound type {}", static_cast<int>(type)));
}

AudioSourceListener* SoundSettings::GetAudioSource(SoundType type) const {
  SoundManager* manager = FindSoundManager();
  return manager ? manager->GetAudioSourceListener(type) : nullptr;
}

SoundManager* SoundSettings::FindSoundManager() const {
  if (SoundManager* cached = soundManager.Get()) return cached;
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return nullptr;
  SoundManager* found = engine->GetScene().FindObjectOfType<SoundManager>();
  if (!found) {
    platform::SceneObject& object = engine->GetScene().CreateObject(Utilities::StringUtils::AddSpaces("SoundManager"));
    found = &object.AddComponent<SoundManager>();
    // Builds the wrappers now, so GetAudioSource can find one in this same call, before the
    // manager's Start has run.
    found->Initialize(this);
  }
  soundManager = found;
  return found;
}

bool SoundSettings::IsSoundOn() { return CurrentEngine().Store().GetInt(IsSoundOnKey, 1) == 1; }

void SoundSettings::SetIsSoundOn(bool value) {
  platform::Engine& engine = CurrentEngine();
  engine.Store().SetInt(IsSoundOnKey, value ? 1 : 0);
  platform::AudioListener::Of(engine).SetGlobalVolume(value ? 1.0f : 0.0f);
}

bool SoundSettings::IsVibrationOn() { return CurrentEngine().Store().GetInt(IsVibrationOnKey, 1) == 1; }

void SoundSettings::SetIsVibrationOn(bool value) {
  platform::Engine& engine = CurrentEngine();
  // Must come before the write, since IsVibrationOn reads the stored value: stored 0 and value
  // true vibrates, stored 1 does not.
  if (value && !IsVibrationOn()) platform::Vibration::Of(engine).Vibrate();
  engine.Store().SetInt(IsVibrationOnKey, value ? 1 : 0);
}

void SoundSettings::Validate(platform::DataIssues& issues) const {
  // Negating the range test also rejects NaN, for which both comparisons are false.
  if (!(masterVolume >= 0 && masterVolume <= 1))
    issues.Add("masterVolume", fmt::format("must be within 0 to 1, got {}", masterVolume));
  Utilities::CheckOnePerMember<SoundType>(
      issues, "sounds", "soundType", sounds, [](const Sound& s) { return s.SoundType(); }, "entry");
}

}  // namespace Game::Audio

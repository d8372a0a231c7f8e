#include "audio/SoundSettings.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/data/DataIssues.h"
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

const Sound& SoundSettings::GetSound(SoundType type) const {
  for (const Sound& sound : sounds)
    if (sound.SoundType() == type) return sound;
  throw std::out_of_range(fmt::format("SoundSettings: no entry for sound type {}", static_cast<int>(type)));
}

bool SoundSettings::IsSoundOn() { return CurrentEngine().Store().GetInt(IsSoundOnKey, 1) == 1; }

void SoundSettings::SetIsSoundOn(bool value) { CurrentEngine().Store().SetInt(IsSoundOnKey, value ? 1 : 0); }

bool SoundSettings::IsVibrationOn() { return CurrentEngine().Store().GetInt(IsVibrationOnKey, 1) == 1; }

void SoundSettings::SetIsVibrationOn(bool value) { CurrentEngine().Store().SetInt(IsVibrationOnKey, value ? 1 : 0); }

void SoundSettings::Validate(platform::DataIssues& issues) const {
  if (!(masterVolume >= 0 && masterVolume <= 1))
    issues.Add("masterVolume", fmt::format("must be within 0 to 1, got {}", masterVolume));
  Utilities::CheckOnePerMember<SoundType>(
      issues, "sounds", "soundType", sounds, [](const Sound& s) { return s.SoundType(); }, "entry");
}

}  // namespace Game::Audio

#pragma once

#include "audio/Sound.h"
#include "audio/SoundType.h"
#include "platform/ComponentType.h"
#include "platform/Handle.h"
#include "platform/data/SettingsAsset.h"

#include <string_view>
#include <tuple>
#include <vector>

namespace platform {
class DataIssues;
}

namespace Game::Audio {

class AudioSourceListener;
class SoundManager;

// The sound catalogue (`settings/SoundSettings.json`): one entry per SoundType, the master
// volume, and the player's two stored switches. Everything that plays a sound asks
// GetAudioSource for its wrapper and skips the sound when there is none.
class SoundSettings : public platform::SettingsAsset {
 public:
  static constexpr std::string_view TypeName = "SoundSettings";
  static constexpr std::string_view IsSoundOnKey = "IsSoundOn";
  static constexpr std::string_view IsVibrationOnKey = "IsVibrationOn";

  // The running engine's catalogue, or null when it has none (small test worlds): what the
  // machines' sound hooks go through, so a world without sounds plays nothing.
  static const SoundSettings* Current();

  // The current catalogue's wrapper of that sound, or null (no catalogue, no wrapper).
  static AudioSourceListener* Source(SoundType type);

  const std::vector<Sound>& Sounds() const { return sounds; }
  float MasterVolume() const { return masterVolume; }

  // The entry of that type; every type has one once the file has loaded.
  const Sound& GetSound(SoundType type) const;
  // The scene's wrapper of that sound, or null. Makes a sound manager when the scene has none.
  AudioSourceListener* GetAudioSource(SoundType type) const;

  // On only when the stored value is exactly 1 (absent: on). Writing stores 1 or 0 and sets the
  // listener's global volume to match at once.
  static bool IsSoundOn();
  static void SetIsSoundOn(bool value);
  // On only when the stored value is exactly 1 (absent: on). Switching it on from off vibrates
  // once, so the player feels what was switched on.
  static bool IsVibrationOn();
  static void SetIsVibrationOn(bool value);

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    return std::tuple{Field{"masterVolume", &SoundSettings::masterVolume},
                      Field{"sounds", &SoundSettings::sounds, FieldUse::Required | FieldUse::NonEmpty}};
  }
  // The master volume is within 0 to 1 and there is exactly one entry per SoundType.
  void Validate(platform::DataIssues& issues) const;

 private:
  SoundManager* FindSoundManager() const;

  float masterVolume = 1;
  std::vector<Sound> sounds;
  // Found or made on first use; the scene owns it.
  mutable platform::Handle<SoundManager> soundManager;
};

}  // namespace Game::Audio

#pragma once

#include "audio/SoundType.h"
#include "platform/ComponentType.h"
#include "platform/Math.h"

#include <string>
#include <tuple>
#include <vector>

namespace platform {
class DataIssues;
}

namespace Game::Audio {

// One entry of the sound catalogue: which clip or clips, how loud, at what pitch, and whether it
// belongs to one game screen. Clips are named as in the assets' clip registry.
class Sound {
 public:
  const std::string& AudioClip() const { return audioClip; }
  const std::vector<std::string>& AudioClipsList() const { return audioClipsList; }
  float SoundVolume() const { return soundVolume; }
  float Pitch() const { return pitch; }
  float MinPitch() const { return pitchRange.x; }
  float MaxPitch() const { return pitchRange.y; }
  int GameScreenIndex() const { return gameScreenIndex; }
  bool UsePitchRange() const { return usePitchRange; }
  bool IsSoundEnabled() const { return isSoundEnabled; }
  bool UseRandomAudioClipsRange() const { return useRandomAudioClipsRange; }
  bool ConfineSoundToGameScreen() const { return confineSoundToGameScreen; }
  Audio::SoundType SoundType() const { return soundType; }
  // The member's name with spaces, for labels ("Press Crush").
  std::string Name() const;

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    return std::tuple{Field{"isSoundEnabled", &Sound::isSoundEnabled},
                      Field{"audioClip", &Sound::audioClip, FieldUse::AudioClip},
                      Field{"audioClipsList", &Sound::audioClipsList, FieldUse::AudioClip},
                      Field{"useRandomAudioClipsRange", &Sound::useRandomAudioClipsRange},
                      Field{"soundVolume", &Sound::soundVolume, FieldUse::Required},
                      Field{"pitch", &Sound::pitch},
                      Field{"pitchRange", &Sound::pitchRange},
                      Field{"usePitchRange", &Sound::usePitchRange},
                      Field{"confineSoundToGameScreen", &Sound::confineSoundToGameScreen},
                      Field{"gameScreenIndex", &Sound::gameScreenIndex},
                      Field{"soundType", &Sound::soundType, FieldUse::Required}};
  }
  // The clip it plays is named, the volume is within 0 to 1, pitches are positive.
  void Validate(platform::DataIssues& issues) const;

 private:
  bool isSoundEnabled = true;
  std::string audioClip;
  std::vector<std::string> audioClipsList;
  bool useRandomAudioClipsRange = false;
  float soundVolume = 1;
  float pitch = 1;
  platform::Vector2 pitchRange{1, 1};
  bool usePitchRange = false;
  bool confineSoundToGameScreen = false;
  int gameScreenIndex = 0;
  Audio::SoundType soundType{};
};

}  // namespace Game::Audio

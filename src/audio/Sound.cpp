#include "audio/Sound.h"

#include "platform/data/DataIssues.h"
#include "runtime/StringUtils.h"

#include <fmt/format.h>

namespace Game::Audio {

std::string Sound::Name() const { return Utilities::StringUtils::AddSpaces(platform::EnumName(soundType)); }

void Sound::Validate(platform::DataIssues& issues) const {
  if (!(soundVolume >= 0 && soundVolume <= 1))
    issues.Add("soundVolume", fmt::format("must be within 0 to 1, got {}", soundVolume));
  // An empty list is allowed and plays nothing; a single clip that is not named is a slip.
  if (!useRandomAudioClipsRange && audioClip.empty())
    issues.Add("audioClip", "a clip must be given (or useRandomAudioClipsRange with audioClipsList)");
  for (std::size_t i = 0; i < audioClipsList.size(); ++i)
    if (audioClipsList[i].empty()) issues.Add(fmt::format("audioClipsList/{}", i), "a clip must be given");
  // The source's pitch multiplies the playback rate, so only positive values mean anything.
  if (!usePitchRange && !(pitch > 0)) issues.Add("pitch", fmt::format("must be above 0, got {}", pitch));
  if (usePitchRange && !(pitchRange.x > 0 && pitchRange.x <= pitchRange.y))
    issues.Add("pitchRange",
               fmt::format("must be [min, max] with 0 < min <= max, got [{}, {}]", pitchRange.x, pitchRange.y));
  if (confineSoundToGameScreen && gameScreenIndex < 0)
    issues.Add("gameScreenIndex", fmt::format("must not be negative, got {}", gameScreenIndex));
}

}  // namespace Game::Audio

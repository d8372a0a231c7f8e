#pragma once

#include "platform/audio/AudioClip.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Engine;

// The named clips of one engine: every `<name>.json` recipe and `<name>.wav` file of the
// assets' `sounds/` folder, by name without the extension, so designer data names a clip as it
// names a sprite (FieldUse::AudioClip).
class AudioClips {
 public:
  static AudioClips& Of(Engine& engine);

  // Loads the folder (absent: no clips). Every problem (a bad recipe with its JSON path, a
  // broken WAV, two files of one name) is collected and thrown as DataError; then nothing
  // is added.
  void LoadFolder(const std::filesystem::path& folder, std::string_view display);
  // Adds or replaces one clip (tests, tools). A replaced clip stays alive with the engine, as
  // sources and back ends may still point at it.
  void Add(AudioClipPtr clip);

  // Null when there is no clip of that name.
  const AudioClip* Find(std::string_view name) const;
  AudioClipPtr Share(std::string_view name) const;
  std::size_t Count() const { return clips.size(); }

 private:
  std::vector<AudioClipPtr> clips;  // in name order
  std::vector<AudioClipPtr> replaced;
};

}  // namespace platform

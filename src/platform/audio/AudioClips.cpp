#include "platform/audio/AudioClips.h"

#include "platform/audio/Audio.h"

namespace platform {

AudioClips& AudioClips::Of(Engine& engine) { return Audio::Of(engine).Clips(); }
void AudioClips::LoadFolder(const std::filesystem::path&, std::string_view) {}
void AudioClips::Add(AudioClipPtr clip) { clips.push_back(std::move(clip)); }
const AudioClip* AudioClips::Find(std::string_view name) const { return Share(name).get(); }
AudioClipPtr AudioClips::Share(std::string_view name) const {
  for (const auto& c : clips)
    if (c->Name() == name) return c;
  return nullptr;
}

}  // namespace platform

/*
 * Turns a folder of recipes and WAV files into clips that are looked up by name. LoadFolder reads
 * each matching file into a local list, gathers problems in one DataErrors, and passes the list to
 * Add only after ThrowIfAny has let it through. Add keeps the vector sorted by name, which the
 * binary searches in Find and Share depend on.
 */
#include "platform/audio/AudioClips.h"

#include "platform/audio/Audio.h"
#include "platform/audio/ClipRecipe.h"
#include "platform/audio/WavFile.h"
#include "platform/data/DataError.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/FieldReader.h"
#include "platform/data/JsonFile.h"
#include "platform/data/Registry.h"

#include <algorithm>
#include <map>

namespace platform {

AudioClips& AudioClips::Of(Engine& engine) { return Audio::Of(engine).Clips(); }

void AudioClips::LoadFolder(const std::filesystem::path& folder, std::string_view display) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return;
  // In name order, so problems and clips come out the same on every machine.
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());

  DataErrors errors;
  const Registry registry;
  std::map<std::string, std::string, std::less<>> seen;  // clip name -> the file that gave it
  std::vector<AudioClipPtr> loaded;
  for (const fs::path& file : files) {
    const std::string extension = file.extension().string();
    if (extension != ".json" && extension != ".wav") continue;
    const std::string name = file.stem().string();
    const std::string shown = (fs::path(display) / file.filename()).generic_string();
    errors.OpenFile(shown);
    // Names are compared without their extension: hit.json and hit.wav both give "hit". The sorted
    // order puts the .json first, so the .wav is the one reported and skipped.
    if (const auto other = seen.find(name); other != seen.end()) {
      errors.Add(shown, "", fmt::format("a second clip named \"{}\" (also {})", name, other->second));
      continue;
    }
    // The name is claimed before the file is read, so a second file of that name is reported even
    // when the first one turns out broken.
    seen.emplace(name, shown);
    if (extension == ".wav") {
      std::string error;
      WavFile::Mono wav = WavFile::ReadMono(file, error);
      if (!error.empty())
        errors.Add(shown, "", error);
      else
        loaded.push_back(std::make_shared<AudioClip>(name, std::move(wav.samples), wav.sampleRate));
      continue;
    }
    const std::optional<Json> document = JsonFile::Read(file, shown, errors);
    if (!document) continue;
    FieldReader reader(errors, shown, registry);
    ClipRecipe recipe;
    // Comparing the counts before and after the read shows whether this recipe raised a problem;
    // it is rendered only if it did not.
    const std::size_t before = reader.ErrorCount();
    ReadFields(reader, *document, recipe, {});
    if (reader.ErrorCount() == before) loaded.push_back(std::make_shared<AudioClip>(name, recipe.Render()));
  }
  errors.ThrowIfAny();
  for (AudioClipPtr& clip : loaded) Add(std::move(clip));
}

void AudioClips::Add(AudioClipPtr clip) {
  if (!clip) return;
  const auto at = std::lower_bound(clips.begin(), clips.end(), clip->Name(),
                                   [](const AudioClipPtr& c, const std::string& name) { return c->Name() < name; });
  // lower_bound finds the first name not below the wanted one, so equality still has to be
  // checked: looking for "b" among "a" and "c" lands on "c".
  if (at != clips.end() && (*at)->Name() == clip->Name()) {
    replaced.push_back(std::move(*at));
    *at = std::move(clip);
  } else
    clips.insert(at, std::move(clip));
}

const AudioClip* AudioClips::Find(std::string_view name) const {
  const auto at = std::lower_bound(clips.begin(), clips.end(), name,
                                   [](const AudioClipPtr& c, std::string_view n) { return c->Name() < n; });
  return at != clips.end() && (*at)->Name() == name ? at->get() : nullptr;
}

AudioClipPtr AudioClips::Share(std::string_view name) const {
  const auto at = std::lower_bound(clips.begin(), clips.end(), name,
                                   [](const AudioClipPtr& c, std::string_view n) { return c->Name() < n; });
  return at != clips.end() && (*at)->Name() == name ? *at : nullptr;
}

}  // namespace platform

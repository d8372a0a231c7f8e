/*
 * Loads settings assets in two passes. Open creates an asset for each readable file whose type is
 * known, adds it to the staged store and queues its parsed document; Read then fills the queued
 * assets from those documents. Because the assets all exist before any field is read, one may
 * refer to another from a later file.
 */
#include "platform/data/SettingsLoader.h"

#include "platform/data/DataError.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/FieldReader.h"
#include "platform/data/JsonFile.h"
#include "platform/data/Registry.h"

#include <fmt/format.h>
#include <algorithm>

namespace platform {

SettingsLoader::SettingsLoader(const Registry& r, DataErrors& e) : registry(r), errors(e) {}

void SettingsLoader::Open(const std::filesystem::path& folder, std::string_view display) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == ".json" && entry.is_regular_file(ec)) files.push_back(entry.path());
  if (ec) errors.Add(display, "", fmt::format("cannot be listed ({})", ec.message()));
  // Directory order is undefined, and the order of adding decides which asset
  // SettingsStore::Find<T>() returns when several share a type.
  std::sort(files.begin(), files.end());

  for (const auto& file : files) {
    const std::string name = file.stem().string();
    const std::string shown = fmt::format("{}/{}", display, file.filename().string());
    errors.OpenFile(shown);
    auto document = JsonFile::Read(file, shown, errors);
    if (!document) continue;
    if (!document->is_object()) {
      errors.Add(shown, "", FieldReader::Expected("an object {...}", *document));
      continue;
    }
    const RecordType* type = nullptr;
    // A declared type wins over the file name and has no fallback: if it is unknown, the file is
    // skipped even when its stem names a registered type.
    if (const auto declared = document->find("type"); declared != document->end()) {
      if (!declared->is_string()) {
        errors.Add(shown, "/type", FieldReader::Expected("a settings type name", *declared));
        continue;
      }
      const auto& typeName = declared->get_ref<const std::string&>();
      type = registry.FindSettings(typeName);
      if (!type) {
        errors.Add(shown, "/type",
                   fmt::format("unknown settings type \"{}\"{}", typeName,
                               detail::Suggestion(typeName, registry.SettingsNames())));
        continue;
      }
    } else {
      type = registry.FindSettings(name);
      if (!type) {
        errors.Add(shown, "",
                   fmt::format("no settings type \"{}\"{}: name the file after its type or give its \"type\"", name,
                               detail::Suggestion(name, registry.SettingsNames())));
        continue;
      }
    }
    // Registry::AddSettings admits only settings types.
    SettingsAsset& asset =
        staged.Add(name, std::unique_ptr<SettingsAsset>(dynamic_cast<SettingsAsset*>(type->create().release())));
    // The asset pointer stays good as more files are added, since the store holds each asset by
    // unique_ptr and its growth moves only those pointers.
    pending.push_back({shown, std::move(*document), type, &asset});
  }
}

void SettingsLoader::Read(const ObjectPaths* objects, const SpriteLookup* sprites, const AudioClipLookup* audioClips) {
  for (auto& p : pending) {
    FieldReader reader(errors, p.display, registry);
    reader.SetObjects(objects);
    reader.SetSettings(&staged);
    reader.SetSprites(sprites);
    reader.SetAudioClips(audioClips);
    p.type->read(reader, p.document, *p.asset);
  }
  // Each document is read once; a second Read finds nothing to do.
  pending.clear();
}

}  // namespace platform

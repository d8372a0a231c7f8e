#pragma once

#include "platform/data/FieldReader.h"
#include "platform/data/Json.h"
#include "platform/data/SettingsStore.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class DataErrors;
class ObjectPaths;
class Registry;
struct RecordType;

// Loads the settings assets: one JSON file per asset in the settings folder, named as the asset
// (`GameSettings.json`). The file's name is the asset's type, unless the file names another
// registered settings type in `"type"` (for several assets of one type). Comments are allowed.
//
// Two steps, so settings and the scene may point at each other: Open makes every asset, Read
// fills their fields once the scene's objects exist. Problems go to the shared DataErrors; the
// assets are handed over only by Take, after a load without problems.
class SettingsLoader {
 public:
  SettingsLoader(const Registry& registry, DataErrors& errors);

  // folder: where the files are; display: how messages name it ("assets/settings").
  // A missing folder holds no assets.
  void Open(const std::filesystem::path& folder, std::string_view display);
  // objects: what object paths resolve against; null where there is no scene. sprites: what
  // sprite names resolve against; null: they are not looked up.
  void Read(const ObjectPaths* objects, const SpriteLookup* sprites = nullptr,
            const AudioClipLookup* audioClips = nullptr);

  // The assets made so far (fields filled after Read); what "@Name" resolves against.
  const SettingsStore& Staged() const { return staged; }
  SettingsStore Take() { return std::move(staged); }

 private:
  struct Pending {
    std::string display;
    Json document;
    const RecordType* type;
    SettingsAsset* asset;
  };

  const Registry& registry;
  DataErrors& errors;
  SettingsStore staged;
  std::vector<Pending> pending;
};

}  // namespace platform

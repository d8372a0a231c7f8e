/*
 * Gets an engine's settings store and searches it by name in order of adding, the first match
 * winning.
 */
#include "platform/data/SettingsStore.h"

#include "platform/Engine.h"

namespace platform {

SettingsStore& SettingsStore::Of(Engine& engine) { return engine.State<SettingsStore>(); }

SettingsAsset* SettingsStore::Find(std::string_view name) const {
  for (const auto& asset : assets)
    if (asset->Name() == name) return asset.get();
  return nullptr;
}

}  // namespace platform

#pragma once

#include "platform/data/FieldReader.h"

#include <filesystem>
#include <functional>
#include <string_view>

namespace platform {

class Engine;
class Registry;
class SettingsStore;

// Loads a whole assets folder into an engine: `settings/*.json`, then `scene.json` and
// `templates/*.json`, checked together (settings and scene may point at each other) before
// anything reaches the engine.
// On success the settings stay in SettingsStore::Of(engine) (with a default PhysicsSetup when
// the folder has no Physics.json) and run OnEnable, then the scene's
// objects enter the engine's scene and wake, and its templates join the engine's templates.
// Otherwise DataError with every problem, and the engine is as it was.
class DesignerData {
 public:
  // display: how messages name the folder, normally the path as the user gave it.
  // beforeWake runs once the settings are live and before any scene object wakes: the place to
  // hand engine services what the settings say (layers, sorting order).
  // sprites: what every sprite field (FieldUse::Sprite) must name; empty: names are not looked up.
  // audioClips: the same for every clip field (FieldUse::AudioClip).
  static void Load(Engine& engine, const Registry& registry, const std::filesystem::path& assets,
                   std::string_view display, const std::function<void(SettingsStore&)>& beforeWake = {},
                   const SpriteLookup& sprites = {}, const AudioClipLookup& audioClips = {});
};

}  // namespace platform

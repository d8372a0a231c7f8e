#pragma once

#include <filesystem>

namespace platform {
class Engine;
class Registry;
}  // namespace platform

namespace scene {

// Assembles the one scene from designer data: the settings assets in `<assets>/settings/` and
// the objects of `<assets>/scene.json`, with every type the game knows registered here.
class GameScene {
 public:
  // Every component, settings and record type of the game, one line each.
  static void RegisterAll(platform::Registry& registry);

  // Loads everything into the engine: the settings stay in platform::SettingsStore::Of(engine)
  // for the whole run, the objects enter its scene and wake, the templates join its templates.
  // Every sprite name is looked up in the engine's sprites, when they are loaded (RenderWorld);
  // the clips of `<assets>/sounds/` load first and every clip name is looked up in them.
  // Problems throw platform::DataError with one line each, named after assetsDir as given;
  // then the engine is left as it was.
  static void Load(platform::Engine& engine, const std::filesystem::path& assetsDir);
};

}  // namespace scene

/*
 * Loads settings, scene and templates into an engine, collecting problems in one shared list. Only
 * when that list is empty do the staged settings go live and the scene commit.
 */
#include "platform/data/DesignerData.h"

#include "platform/data/DataError.h"
#include "platform/data/PhysicsSetup.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/SettingsLoader.h"
#include "platform/data/SettingsStore.h"

#include <stdexcept>

namespace platform {

void DesignerData::Load(Engine& engine, const Registry& registry, const std::filesystem::path& assets,
                        std::string_view display, const std::function<void(SettingsStore&)>& beforeWake,
                        const SpriteLookup& sprites, const AudioClipLookup& audioClips) {
  SettingsStore& live = SettingsStore::Of(engine);
  // Loading twice is a caller's mistake, not a data error.
  if (!live.Empty()) throw std::logic_error("designer data is already loaded into this engine");
  const std::filesystem::path shown(display);

  DataErrors errors;
  std::error_code ec;
  if (!std::filesystem::is_directory(assets, ec)) {
    errors.Add(shown.generic_string(), "", "no such folder");
    // Stops at once, since nothing below a missing folder can be read.
    errors.ThrowIfAny();
  }
  SettingsLoader settings(registry, errors);
  settings.Open(assets / "settings", (shown / "settings").generic_string());
  SceneLoader scene(registry, errors, engine);
  scene.Open(assets / "scene.json", (shown / "scene.json").generic_string());
  scene.OpenFolder(assets / "templates", (shown / "templates").generic_string());
  // The scene is opened before this because settings take its objects, and read after it because
  // it takes the staged settings.
  settings.Read(&scene.Objects(), &sprites, &audioClips);
  const PhysicsSetup fallback;
  const PhysicsSetup* physics = settings.Staged().Find<PhysicsSetup>();
  scene.Read(&settings.Staged(), physics ? *physics : fallback, &sprites, &audioClips);
  errors.ThrowIfAny();

  live = settings.Take();
  // The game always has a physics setup to hand to the physics world.
  if (!live.Find<PhysicsSetup>()) live.Add(std::string(PhysicsSetup::TypeName), std::make_unique<PhysicsSetup>());
  // Enabled once all settings, the default physics included, are in place; the callback then runs
  // before the scene commits.
  for (std::size_t i = 0; i < live.Count(); ++i) live.At(i).OnEnable();
  if (beforeWake) beforeWake(live);
  scene.Commit();
}

}  // namespace platform

#include "scene/GameScene.h"

#include "core/DeleteAllData.h"
#include "platform/data/DesignerData.h"
#include "platform/data/Registry.h"
#include "runtime/CoroutineHandler.h"

namespace scene {

void GameScene::RegisterAll(platform::Registry& registry) {
  // Components.
  registry.AddComponent<DeleteAllData>();
  registry.AddComponent<Utilities::CoroutineHandler>();
  // Settings assets.
  // Records of polymorphic lists.
}

void GameScene::Load(platform::Engine& engine, const std::filesystem::path& assetsDir) {
  platform::Registry registry;
  RegisterAll(registry);
  platform::DesignerData::Load(engine, registry, assetsDir, assetsDir.generic_string());
}

}  // namespace scene

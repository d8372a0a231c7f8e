// The second screen on the real assets, headless: the tubes carry the first belt's pieces to the
// smelters, bars are made and sold, a full buffer pauses the line and resumes it.
#include "core/GameData.h"
#include "core/PlayCounters.h"
#include "platform/SceneObject.h"
#include "scene/GameScene.h"
#include "support/TestWorld.h"
#include "transport/Smelter.h"
#include "transport/TubeNode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {

using testing_support::TestWorld;

const std::filesystem::path kAssets = std::filesystem::path(OREWORKS_SOURCE_DIR) / "assets";

platform::SceneObject* At(platform::Scene& scene, std::string_view path) {
  path.remove_prefix(1);
  const auto slash = path.find('/');
  platform::SceneObject* object = scene.Find(path.substr(0, slash));
  if (object && slash != std::string_view::npos) object = object->FindChild(path.substr(slash + 1));
  return object;
}

TEST(SecondScreenDiag, Print) {
  TestWorld world;
  auto& store = world.Engine().Store();
  store.SetInt("SmeltersUnlock", 1);
  store.SetInt("piecesUpgrades0", 9);
  store.SetInt("piecesUpgrades1", 5);
  store.SetInt("PressSpeedUp", 7);
  store.SetInt("PressSpeedDown", 5);
  store.SetInt("PressStrength", 5);
  store.SetInt("PieceSpawnInterval", 3);
  scene::GameScene::Load(world.Engine(), kAssets);
  auto& scene = world.Engine().GetScene();
  for (int t = 0; t < 60; t += 3) {
    world.RunFor(3);
    std::printf("t=%d toTubes=%lld bars=%lld susp=%.1f\n", t + 3,
                (long long)Game::PlayCounters::Of(world.Engine()).piecesToTubes,
                (long long)Game::PlayCounters::Of(world.Engine()).barsMade,
                Game::PlayCounters::Of(world.Engine()).lineSuspendedSeconds);
    for (const char* name :
         {"/Tubes Zone/Entrance Node", "/Tubes Zone/Top Node", "/Screen 2/Gate 1", "/Screen 2/Gate 2",
          "/Screen 2/Gate 3", "/Screen 2/Buffer 1", "/Screen 2/Buffer 2", "/Screen 2/Buffer 3"}) {
      auto* node = At(scene, name)->GetComponent<Game::Tube::TubeNode>();
      std::printf("  %-28s held=%d req=%d restricted=%d max=%d full=%d\n", name, node->CurrentPiecesAmount(),
                  node->CurrentRequiredTypeID(), node->IsRestrictedByType(), node->MaxAllowedPieces(),
                  node->IsBufferFull());
    }
    for (int i = 1; i <= 3; ++i) {
      auto* s = At(scene, "/Screen 2/Smelter " + std::to_string(i))->GetComponent<Game::Smelters::Smelter>();
      std::printf("  smelter %d melting=%d in=%d/%d types=", i, s->IsMelting(), s->PiecesInSmelterAmount(),
                  s->RequiredAmount());
      for (int id : s->AllowedPieceTypeIDs()) std::printf("%d ", id);
      std::printf("\n");
    }
  }
}

}  // namespace

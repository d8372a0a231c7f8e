/*
 * Loads small asset folders through GameScene::Load and checks both outcomes: good data becomes
 * live objects, components and settings, while broken or absent data ends in a DataError. Each
 * test builds its own TestWorld and looks at the engine directly after the load. Only the good
 * folder is also run for a frame, to see a loaded component act on the store.
 */
#include "scene/GameScene.h"

#include "core/DeleteAllData.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/data/DataError.h"
#include "platform/data/PhysicsSetup.h"
#include "platform/data/SettingsStore.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing_support::TestWorld;

const std::filesystem::path kData = std::filesystem::path(OREWORKS_SOURCE_DIR) / "tests/scene/data";

TEST(GameScene, LoadsTheGameTypesFromAnAssetsFolder) {
  TestWorld world;
  // Seeded before the load, so that the key's absence after the step shows a deletion and not a
  // store that was empty all along.
  world.Engine().Store().SetInt("Money", 5);
  scene::GameScene::Load(world.Engine(), kData / "good");

  platform::SceneObject* game = world.Engine().GetScene().Find("Game");
  ASSERT_NE(game, nullptr);
  platform::SceneObject* storeSwitch = game->FindChild("Store Switch");
  ASSERT_NE(storeSwitch, nullptr);
  EXPECT_EQ(storeSwitch->Tag(), "Pressure Zone");
  EXPECT_EQ(storeSwitch->Layer(), 1);
  auto* deleteAll = storeSwitch->GetComponent<DeleteAllData>();
  ASSERT_NE(deleteAll, nullptr);
  EXPECT_TRUE(deleteAll->IsDeleteData);
  ASSERT_NE(platform::SettingsStore::Of(world.Engine()).Find<platform::PhysicsSetup>(), nullptr);

  world.Step();  // the loaded component runs like any other
  EXPECT_FALSE(world.Engine().Store().HasKey("Money"));
}

TEST(GameScene, BrokenDataThrowsEveryProblemAndLoadsNothing) {
  TestWorld world;
  const std::string folder = (kData / "broken").generic_string();
  try {
    scene::GameScene::Load(world.Engine(), kData / "broken");
    FAIL() << "loaded";
  } catch (const platform::DataError& e) {
    // ElementsAre wants exactly these lines in this order, so the loader has to go on past the
    // first problem and report the second object's as well.
    EXPECT_THAT(e.Lines(),
                testing::ElementsAre(folder + "/scene.json: /objects/0/components/0/IsDeleteData: expected true or "
                                              "false, got \"yes\"",
                                     folder + "/scene.json: /objects/1/layer: unknown layer \"Walls\""));
  }
  // Both problems sit in single fields, yet not even the sound parts may remain: a failed load
  // leaves no root object and no settings behind.
  EXPECT_EQ(world.Engine().GetScene().RootCount(), 0u);
  EXPECT_TRUE(platform::SettingsStore::Of(world.Engine()).Empty());
}

TEST(GameScene, AMissingFolderIsADataError) {
  TestWorld world;
  EXPECT_THROW(scene::GameScene::Load(world.Engine(), kData / "absent"), platform::DataError);
}

}  // namespace

/*
 * Checks how the funnel reports pieces at its sides and how the walls around the game screen are
 * built, using colliders and layers in a loaded scene. The funnel test moves spawned pieces by
 * hand and steps the world, then reads the result through a shared bool cell. The border test
 * configures the walls while their object is off; they are built when it starts, so a step must
 * come before a wall is read. The right wall's layer also depends on the smelters unlock, which is
 * clicked in one world and stored in advance in another.
 */
#include "pieces/BordersController.h"
#include "pieces/FunnelController.h"

#include "core/GameData.h"
#include "pieces/PiecesData.h"
#include "platform/data/SettingsStore.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "progression/UpgradeSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using Game::Pieces::BordersController;
using Game::Pieces::FunnelController;
using Game::Pieces::Piece;
using pieces_test::Data;
using platform::Vector3;

class FunnelAndBordersTest : public pieces_test::PiecesFixture {
 protected:
  // Looks the layer up in the fixture's own engine, so walls of the restarted world are checked
  // against that world's layers instead.
  std::string LayerName(const platform::BoxCollider& wall) {
    return std::string(platform::PhysicsWorld::Of(world.Engine()).GetLayers().NameOf(wall.Object().Layer()));
  }
  // Borders of a screen 9 wide and 10 high around (0, 1), walls 0.5 thick reaching 4 above it.
  static BordersController& AddBorders(platform::Engine& engine, bool leftPassable, bool rightPassable) {
    // The engine is a parameter because the border test also builds walls in a second world.
    platform::SceneObject& screen = engine.CreateObject("Screen");
    screen.SetActive(false);
    auto& borders = screen.AddComponent<BordersController>();
    borders.SetUpgradeSettings(&platform::SettingsStore::Of(engine).Get<Settings::UI::Tabs::UpgradeSettings>());
    borders.SetWalls(0.5f, 4, leftPassable, rightPassable);
    // This rectangle spans x from -4.5 to 4.5 and y from -4 to 6; the expected wall positions
    // follow from those edges.
    borders.SetGameScreenBounds(platform::Rect::FromCenter({0, 1}, {9, 10}));
    screen.SetActive(true);
    return borders;
  }
};

TEST_F(FunnelAndBordersTest, ASideStaysTakenUntilTheLastColliderInsideHasLeft) {
  Data data;
  data.spawnInterval = 0.5f;
  LoadScene(data);
  const auto& funnel = *SceneObject("Funnel").GetComponent<FunnelController>();
  // The copy refers to the same cell as the funnel, so later changes show through it without
  // asking the funnel again.
  const Utilities::Reference<bool> left = funnel.IsLeftTouching();  // the spawner's copy of the cell
  EXPECT_TRUE(SceneObject("Funnel").FindChild("Left")->GetComponent<platform::BoxCollider>()->IsTrigger());
  world.RunFor(0.6);
  // Stops the test here if a piece is absent, since the next lines index both. With a 0.5 s
  // interval, 0.6 s is enough for two.
  ASSERT_EQ(Controller().CurrentActivePieces().size(), 2u);
  Piece& first = *Controller().CurrentActivePieces()[0].Get();
  Piece& second = *Controller().CurrentActivePieces()[1].Get();
  EXPECT_FALSE(left.Value());

  // Both pieces are put inside the left sensor, one unit apart; nothing is near the right one.
  first.SetPosition({-50.5f, 50, 0});
  second.SetPosition({-49.5f, 50, 0});
  // Setting a position does not update the sensor by itself; the physics has to step before the
  // cell changes.
  world.Step(2);
  EXPECT_TRUE(left.Value());
  EXPECT_FALSE(funnel.IsRightTouching().Value());
  // One piece leaves while the other stays. A flag simply cleared on any exit would turn false
  // here, so the funnel has to keep track of how many are inside.
  first.SetPosition({0, 0, 0});
  world.Step(2);
  EXPECT_TRUE(left.Value());
  second.Push();  // retired pieces leave too
  world.Step(2);
  EXPECT_FALSE(left.Value());
}

TEST_F(FunnelAndBordersTest, WallsRiseAboveTheScreenAndTheRightOneMovesWithTheSmeltersUnlock) {
  LoadScene();
  BordersController& borders = AddBorders(world.Engine(), false, false);
  EXPECT_EQ(borders.LeftBorder(), nullptr);  // built when it starts
  world.Step();
  platform::BoxCollider* leftWall = borders.LeftBorder();
  platform::BoxCollider* rightWall = borders.RightBorder();
  ASSERT_TRUE(leftWall && rightWall);
  // 10 high and 4 above: 14 tall, centred 2 above the screen's centre.
  EXPECT_EQ(leftWall->Object().GetTransform().Position(), (Vector3{-4.75f, 3, 0}));
  // The screen's edge at 4.5 plus half the 0.5 thickness puts the centre at 4.75, so the inner
  // face lies exactly on the edge.
  EXPECT_EQ(rightWall->Object().GetTransform().Position(), (Vector3{4.75f, 3, 0}));
  // With its centre at y = 3 and a height of 14, the wall runs from -4, the screen's bottom, to
  // 10, which is 4 above its top at 6.
  EXPECT_EQ(leftWall->Size(), (Vector3{0.5f, 14, 2}));
  EXPECT_EQ(rightWall->Size(), (Vector3{0.5f, 14, 2}));
  EXPECT_EQ(leftWall->Object().Name(), "Border");
  EXPECT_EQ(leftWall->Object().Parent(), &borders.Object());
  EXPECT_EQ(LayerName(*leftWall), "Border");
  // While the smelters screen is locked the right wall is on the all-pieces layer.
  EXPECT_EQ(LayerName(*rightWall), "Collision With All Pieces");

  GameData::SetMoney(5, MoneyType::Money, false);
  platform::SettingsStore::Of(world.Engine())
      .Get<Settings::UI::Tabs::UpgradeSettings>()
      .GetUpgradeListItem(UI::ListItems::UpgradeType::SmeltersUnlock)
      .OnButtonClick();
  // The wall already standing keeps its layer right after the click, with no step in between.
  EXPECT_EQ(LayerName(*rightWall), "Collision With All Pieces");

  // Built again with the screen unlocked, a right wall not marked passable is a plain border;
  // walls marked passable are on the all-pieces layer.
  testing_support::TestWorld restarted;
  // Stored before the load, so that the upgrade is already unlocked when the walls are built.
  restarted.Engine().Store().SetInt("SmeltersUnlock", 1);
  ASSERT_THAT(pieces_test::Load(restarted.Engine(), {}), testing::IsEmpty());
  BordersController& plain = AddBorders(restarted.Engine(), false, false);
  // Both sets share one world and one unlocked state, so the passable flags alone account for the
  // different layers.
  BordersController& passable = AddBorders(restarted.Engine(), true, true);
  restarted.Step();
  const auto& layers = platform::PhysicsWorld::Of(restarted.Engine()).GetLayers();
  EXPECT_EQ(layers.NameOf(plain.RightBorder()->Object().Layer()), "Border");
  EXPECT_EQ(layers.NameOf(passable.RightBorder()->Object().Layer()), "Collision With All Pieces");
  EXPECT_EQ(layers.NameOf(passable.LeftBorder()->Object().Layer()), "Collision With All Pieces");
}

}  // namespace

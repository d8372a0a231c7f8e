/*
 * Builds two box colliders just outside the left and right edges of the screen bounds and chooses
 * the physics layer of each. The bounds and wall settings must be in place before Start, which
 * reads them once to build the walls. OnEnable and OnDisable hold the subscription to the smelters
 * upgrade, whose handler changes the layer of the right wall through its handle.
 */
#include "pieces/BordersController.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/data/DataIssues.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "progression/UpgradeSettings.h"

#include <fmt/format.h>

#include <cmath>

namespace Game::Pieces {

using ::UI::ListItems::UpgradeType;

void BordersController::Validate(platform::DataIssues& issues) const {
  // Written as a negated comparison so that NaN fails it too; the second test catches infinity.
  if (!(colliderDefaultWidth > 0) || !std::isfinite(colliderDefaultWidth))
    issues.Add("colliderDefaultWidth", fmt::format("a wall needs a thickness above 0, got {}", colliderDefaultWidth));
  if (!(bordersOffScreenHeight >= 0) || !std::isfinite(bordersOffScreenHeight))
    issues.Add("bordersOffScreenHeight", fmt::format("must be 0 or more, got {}", bordersOffScreenHeight));
}

// Standing walls do not follow a later call, as their size, place and first layer are taken from
// these values in Start.
void BordersController::SetWalls(float width, float offScreenHeight, bool leftPassable, bool rightPassable) {
  colliderDefaultWidth = width;
  bordersOffScreenHeight = offScreenHeight;
  isLeftBorderPassableByPiecesOnConveyor = leftPassable;
  isRightBorderPassableByPiecesOnConveyor = rightPassable;
}

void BordersController::Start() {
  const bool smeltersLocked =
      !upgradeSettings || upgradeSettings->GetCurrentUpgrade(UpgradeType::SmeltersUnlock).Level() == 0;
  // Moving the centre out by half the thickness puts the inner face on the screen edge: with xMin
  // -5 and width 1 the centre is -5.5 and the wall spans -6 to -5.
  leftBorder = &BuildWall(gameScreenBounds.xMin - colliderDefaultWidth / 2,
                          isLeftBorderPassableByPiecesOnConveyor ? CollisionWithAllPiecesLayer : BorderLayer);
  rightBorder =
      &BuildWall(gameScreenBounds.xMax + colliderDefaultWidth / 2,
                 isRightBorderPassableByPiecesOnConveyor || smeltersLocked ? CollisionWithAllPiecesLayer : BorderLayer);
}

platform::BoxCollider& BordersController::BuildWall(float x, std::string_view layer) {
  platform::SceneObject& wall = GetEngine().CreateObject("Border", &Object());
  // The extra height is added at the top only, because the centre rises by half of it. A screen 10
  // high centred on 0 with 4 extra gives a wall 14 high centred on 2, from -5 to 9.
  const float height = gameScreenBounds.Height() + bordersOffScreenHeight;
  wall.GetTransform().SetPosition({x, gameScreenBounds.Center().y + bordersOffScreenHeight / 2, 0});
  platform::BoxCollider& collider = wall.AddComponent<platform::BoxCollider>();
  collider.SetSize({colliderDefaultWidth, height, 2});
  collider.SetMaterial(bordersPhysicMaterial);
  SetLayer(collider, layer);
  return collider;
}

void BordersController::SetLayer(platform::BoxCollider& wall, std::string_view layer) {
  const int index = platform::PhysicsWorld::Of(wall.GetEngine()).GetLayers().IndexOf(layer);
  if (index < 0) {
    platform::Log::Error("BordersController: the physics setup has no layer \"{}\"; the wall stays on {}.", layer,
                         wall.Object().Layer());
    return;
  }
  wall.Object().SetLayer(index);
}

void BordersController::OnEnable() {
  if (!upgradeSettings) return;
  // The event is remembered so that OnDisable unsubscribes from this very one, even if
  // SetUpgradeSettings has replaced the settings since.
  unlockEvent = &upgradeSettings->GetUpgradeListItem(UpgradeType::SmeltersUnlock).LevelIncreased();
  unlockToken = unlockEvent->Subscribe([this] { OnSmeltersUnlocked(); });
}

void BordersController::OnDisable() {
  if (unlockEvent) unlockEvent->Unsubscribe(unlockToken);
  unlockEvent = nullptr;
}

void BordersController::OnSmeltersUnlocked() {
  // The handle is empty until Start has built the wall, and an unlock before that changes nothing
  // here.
  if (platform::BoxCollider* wall = rightBorder.Get()) SetLayer(*wall, CollisionWithAllPiecesLayer);
}

}  // namespace Game::Pieces

#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/render/Rect.h"
#include "screens/IGameScreenComponent.h"

#include <string_view>
#include <tuple>

namespace platform {
class BoxCollider;
class DataIssues;
}  // namespace platform

namespace Settings::UI::Tabs {
class UpgradeSettings;
}

namespace Game::Pieces {

// Invisible side walls along the left and right edges of its game screen, reaching above the
// screen so falling ore cannot slip over them. A wall marked passable is on "Collision With All
// Pieces", otherwise on "Border"; while the smelters screen is locked the right wall is on
// "Collision With All Pieces" too, and it moves there when the unlock is bought. Which pieces
// each layer stops is the physics table's business.
class BordersController : public platform::Component, public GameScreen::IGameScreenComponent {
 public:
  static constexpr std::string_view TypeName = "BordersController";
  static constexpr std::string_view BorderLayer = "Border";
  static constexpr std::string_view CollisionWithAllPiecesLayer = "Collision With All Pieces";

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    return std::tuple{
        Field{"colliderDefaultWidth", &BordersController::colliderDefaultWidth},
        Field{"bordersOffScreenHeight", &BordersController::bordersOffScreenHeight},
        Field{"isRightBorderPassableByPiecesOnConveyor", &BordersController::isRightBorderPassableByPiecesOnConveyor},
        Field{"isLeftBorderPassableByPiecesOnConveyor", &BordersController::isLeftBorderPassableByPiecesOnConveyor},
        Field{"bordersPhysicMaterial", &BordersController::bordersPhysicMaterial},
        Field{"upgradeSettings", &BordersController::upgradeSettings, FieldUse::Required}};
  }
  void Validate(platform::DataIssues& issues) const;

  // Written by the game screens before the walls are built.
  void SetGameScreenBounds(const platform::Rect& bounds) override { gameScreenBounds = bounds; }
  const platform::Rect& GameScreenBounds() const { return gameScreenBounds; }

  // The walls once built (null before).
  platform::BoxCollider* LeftBorder() const { return leftBorder.Get(); }
  platform::BoxCollider* RightBorder() const { return rightBorder.Get(); }

  // For borders set up in code, before they start.
  void SetUpgradeSettings(const Settings::UI::Tabs::UpgradeSettings* value) { upgradeSettings = value; }
  void SetWalls(float width, float offScreenHeight, bool leftPassable, bool rightPassable);

  void OnEnable() override;
  void Start() override;  // builds both walls
  void OnDisable() override;

 private:
  platform::BoxCollider& BuildWall(float x, std::string_view layer);
  static void SetLayer(platform::BoxCollider& wall, std::string_view layer);
  void OnSmeltersUnlocked();

  float colliderDefaultWidth = 1;
  float bordersOffScreenHeight = 0;
  bool isRightBorderPassableByPiecesOnConveyor = false;
  bool isLeftBorderPassableByPiecesOnConveyor = false;
  platform::PhysicsMaterial bordersPhysicMaterial;
  const Settings::UI::Tabs::UpgradeSettings* upgradeSettings = nullptr;

  platform::Rect gameScreenBounds;
  platform::Handle<platform::BoxCollider> leftBorder;
  platform::Handle<platform::BoxCollider> rightBorder;
  platform::Event<>* unlockEvent = nullptr;  // settings live for the whole run
  platform::EventToken unlockToken;
};

}  // namespace Game::Pieces

#include "screens/GameScreenController.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/render/SpriteRenderer.h"
#include "runtime/CoroutineUtils.h"
#include "screens/GameScreenSetting.h"
#include "screens/IGameScreenComponent.h"

#include <vector>

namespace Game::GameScreen {

namespace {
// Walks the switches themselves: screens are laid out while the scene is still waking, before
// the objects count as active in the hierarchy.
bool SwitchedOn(const platform::Component& component) {
  if (!component.Enabled()) return false;
  for (const platform::SceneObject* o = &component.Object(); o; o = o->Parent())
    if (!o->ActiveSelf()) return false;
  return true;
}
}  // namespace

platform::Vector2 GameScreenController::Position() const {
  const platform::Vector3 p = Object().GetTransform().Position();
  return {p.x, p.y};
}

void GameScreenController::SetPosition(platform::Vector2 position) {
  Object().GetTransform().SetPosition({position.x, position.y, 0});
}

void GameScreenController::SetLocalPosition(platform::Vector2 position) {
  Object().GetTransform().SetLocalPosition({position.x, position.y, 0});
}

void GameScreenController::Initialize(const GameScreenSetting& setting) {
  size = setting.GameScreenSize();
  if (platform::SpriteMask* mask = gameScreenMask.Get()) {
    // The mask's size is scaled by its object, so a unit mask scaled to the screen covers it.
    mask->Object().GetTransform().SetLocalScale({size.x, size.y, 0});
    mask->SetCustomRange(true);
    mask->SetRange(sortingLayer, -100, sortingLayer, 100);
  }

  // A frame later, so that pictures placed by their own start-up are moved as well.
  platform::Handle<GameScreenController> self(this);
  Utilities::CoroutineUtils::StartCoroutine(Utilities::CoroutineUtils::ExecuteAfter([self] {
    if (GameScreenController* screen = self.Get()) screen->MoveSpritesToScreenLayer();
  }));

  const platform::Rect bounds = Bounds();
  std::vector<IGameScreenComponent*> parts;
  Object().GetComponentsInChildren(parts);
  for (IGameScreenComponent* part : parts) {
    auto* component = dynamic_cast<platform::Component*>(part);
    if (component && SwitchedOn(*component)) part->SetGameScreenBounds(bounds);
  }

  isReachable = setting.IsReachable();
}

void GameScreenController::MoveSpritesToScreenLayer() {
  std::vector<platform::SpriteRenderer*> sprites;
  Object().GetComponentsInChildren(sprites);
  for (platform::SpriteRenderer* sprite : sprites)
    if (sprite->SortingLayer() != AlwaysOnTopLayer) sprite->SetSortingLayer(sortingLayer);
}

}  // namespace Game::GameScreen

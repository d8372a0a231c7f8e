/*
 * Measures every entry, places the screens side by side around the origin and then tells
 * listeners. Awake starts the layout, which fills the list that ScreenRect searches.
 * IntermediateZoneWidth works from the settings instead and asks for the sizes anew.
 */
#include "screens/GameScreensManager.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "screens/GameScreenController.h"

#include <algorithm>

namespace Game::GameScreen {

void GameScreensManager::Awake() { SetScreensSize(); }

void GameScreensManager::SetScreensSize() {
  // Inherited sizes read the camera on each call, so read each once for one consistent layout.
  std::vector<platform::Vector2> sizes;
  sizes.reserve(gameScreens.size());
  float width = 0;
  float height = 0;
  for (const GameScreenSetting& setting : gameScreens) {
    sizes.push_back(setting.GameScreenSize());
    width += sizes.back().x;
    height = std::max(height, sizes.back().y);
  }
  size = {width, height};
  Object().GetTransform().SetPosition({0, 0, 0});

  // Emptied first so that a repeated layout does not list a screen twice.
  screens.clear();
  float x = 0;
  for (std::size_t i = 0; i < gameScreens.size(); ++i) {
    // Neighbouring centres lie half of each width apart. Widths 10, 20 and 10 total 40: the first
    // centre is 5 - 20 = -15, the next -15 + 15 = 0, the last 0 + 15 = 15.
    x = i == 0 ? sizes[0].x / 2 - width / 2 : x + (sizes[i - 1].x + sizes[i].x) / 2;
    GameScreenController* screen = gameScreens[i].GameScreen();
    if (!screen) {
      // Its width still counts, so the other screens keep their places.
      platform::Log::Error("GameScreensManager: game screen {} is missing", i);
      continue;
    }
    screen->SetLocalPosition({x, 0});
    // Must follow the placing, because Initialize hands out bounds computed from the screen's
    // position.
    screen->Initialize(gameScreens[i]);
    screens.push_back(screen);
  }
  // Set before the events, so a listener that asks back already finds the layout done.
  created = true;
  GameScreensCreated.Raise(screens);
  ScreensPlaced.Raise();
}

std::optional<platform::Rect> GameScreensManager::ScreenRect(int index) const {
  // Matches the screen's own index, not its place in the list; the first match wins.
  for (const GameScreenController* screen : screens)
    if (screen->Index() == index) return screen->Bounds();
  return std::nullopt;
}

float GameScreensManager::IntermediateZoneWidth() const {
  float width = 0;
  for (const GameScreenSetting& setting : gameScreens) {
    const GameScreenController* screen = setting.GameScreen();
    if (screen && screen->SortLayer() == IntermediateLayer) width += setting.GameScreenSize().x;
  }
  return width;
}

}  // namespace Game::GameScreen

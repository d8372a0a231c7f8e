#pragma once

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "screens/GameScreenController.h"
#include "screens/GameScreenSetting.h"
#include "screens/GameScreensManager.h"

#include <string>
#include <vector>

namespace testing_support {

// Three screens 10, 2 and 10 wide and 8 high under an inactive root, the middle one an
// unreachable intermediate zone; activate the root to lay them out.
struct ScreenStrip {
  explicit ScreenStrip(platform::Engine& engine) {
    root = &engine.CreateObject("GameScreens");
    root->SetActive(false);
    manager = &root->AddComponent<Game::GameScreen::GameScreensManager>();
    const float widths[] = {10, 2, 10};
    std::vector<Game::GameScreen::GameScreenSetting> list;
    for (int i = 0; i < 3; ++i) {
      auto& screen = engine.CreateObject("Screen" + std::to_string(i), root)
                         .AddComponent<Game::GameScreen::GameScreenController>();
      screen.Configure(nullptr, i == 1 ? "Game Screen Intermediate" : "Screen", i);
      screens.push_back(&screen);
      list.emplace_back(&screen, false, false, widths[i], 8, i != 1);
    }
    manager->SetGameScreens(std::move(list));
  }

  platform::SceneObject* root = nullptr;
  Game::GameScreen::GameScreensManager* manager = nullptr;
  std::vector<Game::GameScreen::GameScreenController*> screens;
};

}  // namespace testing_support

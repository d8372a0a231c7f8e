/*
 * Holds the data for one screen of the strip: a handle to the screen, the rule for each side of
 * its size, and whether the camera may stop there. GameScreensManager reads the size to lay out
 * the strip, then passes the entry to the screen's Initialize, which reads the size again along
 * with the reachable flag. The size is computed on request and not stored, so two calls can differ
 * if the camera's view changes in between.
 */
#pragma once

#include "platform/ComponentType.h"
#include "platform/Handle.h"
#include "platform/Math.h"

#include <string_view>
#include <tuple>

namespace Game::GameScreen {

class GameScreenController;

// One entry of the strip of screens: which screen it sizes and how.
class GameScreenSetting {
 public:
  static constexpr std::string_view TypeName = "GameScreenSetting";

  GameScreenSetting() = default;
  // Width comes before height here, while the fields below are declared the other way round;
  // swapped arguments would still compile.
  GameScreenSetting(GameScreenController* gameScreen, bool inheritScreenWidth, bool inheritScreenHeight,
                    float gameScreenWidth, float gameScreenHeight, bool isReachable)
      : gameScreen(gameScreen),
        inheritScreenHeight(inheritScreenHeight),
        inheritScreenWidth(inheritScreenWidth),
        gameScreenHeight(gameScreenHeight),
        gameScreenWidth(gameScreenWidth),
        isReachable(isReachable) {}

  // Null when the handle has no screen to give, so callers check the result.
  GameScreenController* GameScreen() const { return gameScreen.Get(); }
  bool IsReachable() const { return isReachable; }
  // World units; inherited sides come from the main camera's view as it is now (0 without one).
  platform::Vector2 GameScreenSize() const;

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    using platform::Range;
    return std::tuple{Field{"gameScreen", &GameScreenSetting::gameScreen, FieldUse::Required},
                      Field{"inheritScreenHeight", &GameScreenSetting::inheritScreenHeight},
                      Field{"inheritScreenWidth", &GameScreenSetting::inheritScreenWidth},
                      Field{"gameScreenHeight", &GameScreenSetting::gameScreenHeight, Range::AtLeast(0)},
                      Field{"gameScreenWidth", &GameScreenSetting::gameScreenWidth, Range::AtLeast(0)},
                      Field{"isReachable", &GameScreenSetting::isReachable}};
  }

 private:
  platform::Handle<GameScreenController> gameScreen;
  // By default both sides are inherited, and the zero sizes below are used only for a side whose
  // flag is off.
  bool inheritScreenHeight = true;
  bool inheritScreenWidth = true;
  float gameScreenHeight = 0;
  float gameScreenWidth = 0;
  bool isReachable = true;
};

}  // namespace Game::GameScreen

#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/render/Rect.h"
#include "platform/render/SpriteMask.h"

#include <string>
#include <string_view>
#include <tuple>

namespace Game::GameScreen {

class GameScreenSetting;

// One screen of the strip. Its rectangle is its object's position and a size given at
// initialisation: screens are world objects, and an interface rectangle would need a canvas.
class GameScreenController : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "GameScreenController";
  static constexpr std::string_view AlwaysOnTopLayer = "Always On Top";

  static auto Fields() {
    using platform::Field;
    return std::tuple{Field{"gameScreenMask", &GameScreenController::gameScreenMask},
                      Field{"sortingLayer", &GameScreenController::sortingLayer},
                      Field{"index", &GameScreenController::index}};
  }

  void Configure(platform::SpriteMask* mask, std::string layer, int screenIndex) {
    gameScreenMask = mask;
    sortingLayer = std::move(layer);
    index = screenIndex;
  }

  // Sizes the screen, sets up its mask and hands its rectangle to the screen's components.
  void Initialize(const GameScreenSetting& setting);

  // World x and y of the screen's centre; setting it keeps depth 0.
  platform::Vector2 Position() const;
  void SetPosition(platform::Vector2 position);
  void SetLocalPosition(platform::Vector2 position);
  platform::Vector2 Size() const { return size; }
  platform::Rect Bounds() const { return platform::Rect::FromCenter(Position(), size); }
  const std::string& SortLayer() const { return sortingLayer; }
  int Index() const { return index; }
  bool IsReachable() const { return isReachable; }

 private:
  void MoveSpritesToScreenLayer();

  platform::Handle<platform::SpriteMask> gameScreenMask;
  std::string sortingLayer = "Default";
  int index = 0;
  platform::Vector2 size;
  bool isReachable = false;
};

}  // namespace Game::GameScreen

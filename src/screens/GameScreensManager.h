#pragma once

#include "audio/SoundScreens.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "screens/GameScreenSetting.h"

#include <string_view>
#include <tuple>
#include <vector>

namespace Game::GameScreen {

class GameScreenController;

// Lines the game screens up left to right, edge to edge, centred on the world origin, and
// announces them once they are laid out.
class GameScreensManager : public Game::Audio::SoundScreens {
 public:
  static constexpr std::string_view TypeName = "GameScreensManager";
  static constexpr std::string_view IntermediateLayer = "Game Screen Intermediate";

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    return std::tuple{Field{"gameScreens", &GameScreensManager::gameScreens, FieldUse::Required | FieldUse::NonEmpty}};
  }

  // The screens in strip order, raised once when they are laid out.
  platform::Event<const std::vector<GameScreenController*>&> GameScreensCreated;

  void SetGameScreens(std::vector<GameScreenSetting> settings) { gameScreens = std::move(settings); }

  // Sizes, places and initialises every screen, then raises GameScreensCreated.
  void SetScreensSize();

  // The total width of the screens on the intermediate layer.
  float IntermediateZoneWidth() const;
  // The whole strip: the sum of the widths by the tallest height.
  platform::Vector2 Size() const { return size; }
  // Empty until the screens are laid out; lets a listener that enabled late catch up.
  const std::vector<GameScreenController*>& GameScreens() const { return screens; }
  bool AreScreensCreated() const override { return created; }
  std::optional<platform::Rect> ScreenRect(int index) const override;

  void Awake() override;

 private:
  std::vector<GameScreenSetting> gameScreens;
  std::vector<GameScreenController*> screens;
  platform::Vector2 size;
  bool created = false;
};

}  // namespace Game::GameScreen

#pragma once

#include "core/MoneyType.h"
#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/EarningsDialog.h"
#include "progression/Level.h"

#include <memory>
#include <string_view>
#include <tuple>

class GameSettings;
namespace Game {
class LevelsSettings;
}
namespace Game::Audio {
class SoundSettings;
}
namespace Utilities {
class MultipleCoroutine;
}

namespace UI {

// The player level on screen: the number, an experience bar that fills with every earned coin,
// and the level-up button, which lights and pulses once the level's experience is complete. Its
// click offers the level reward in the earnings dialog; the level rises when that dialog hides,
// however the reward was collected. Starts working when the start-up logo has gone.
class LevelRow final : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "LevelRow";
  static constexpr float PulseScale = 1.15f;
  static constexpr float PulseHalfTime = 0.2f;
  static constexpr float PulseBackTime = 0.1f;
  static constexpr float LevelUpAvailableDelay = 0.2f;
  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    using C = LevelRow;
    return std::tuple{Field{"levelBarInner", &C::levelBarInner, FieldUse::Required},
                      Field{"levelBarOuter", &C::levelBarOuter, FieldUse::Required},
                      Field{"earningsDialog", &C::earningsDialog, FieldUse::Required},
                      Field{"currentLevelText", &C::currentLevelText, FieldUse::Required},
                      Field{"levelIncreaseButton", &C::levelIncreaseButton, FieldUse::Required},
                      Field{"levelsSettings", &C::levelsSettings, FieldUse::Required},
                      Field{"gameSettings", &C::gameSettings, FieldUse::Required},
                      Field{"soundSettings", &C::soundSettings}};
  }

  // Raised LevelUpAvailableDelay seconds after the level-up button lights.
  platform::Event<> LevelUpAvailable;

  // The same as a click on the level-up button, for the automatic player. Nothing while the
  // button is not lit.
  void SimulateClick();

  // The experience of the current level is complete.
  bool CouldIncreaseLevel() const;
  bool IsLevelButtonActive() const { return isLevelButtonActive; }
  bool IsEarningsDialogOpened() const { return isEarningsDialogOpened; }
  const Game::Level& CurrentLevel() const { return currentLevel; }
  // The bar's fill, 0 to 1.
  static float BarFill(double experience, float threshold);

  void SetParts(platform::ui::Image* inner, platform::ui::Image* outer, EarningsDialog* dialog,
                platform::ui::Text* levelText, platform::ui::Button* button);
  void SetSettings(const Game::LevelsSettings* levels, const GameSettings* game);

  LevelRow();
  ~LevelRow() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Initialize();
  void OnMoneyChange(float money, MoneyType moneyType);
  void OnLevelIncreaseButtonClick();
  void OnEarningsDialogVisibilityChange(bool isVisible);
  void SetLevelBar();
  void ShowLevel();
  void StopPulse();

  platform::Handle<platform::ui::Image> levelBarInner;
  platform::Handle<platform::ui::Image> levelBarOuter;
  platform::Handle<EarningsDialog> earningsDialog;
  platform::Handle<platform::ui::Text> currentLevelText;
  platform::Handle<platform::ui::Button> levelIncreaseButton;
  const Game::LevelsSettings* levelsSettings = nullptr;
  const GameSettings* gameSettings = nullptr;
  const Game::Audio::SoundSettings* soundSettings = nullptr;

  Game::Level currentLevel;
  bool initialized = false;
  bool isEarningsDialogOpened = false;
  bool isLevelButtonActive = false;
  std::unique_ptr<Utilities::MultipleCoroutine> levelButtonScaleRoutine;
  platform::EventToken logoToken, clickToken, moneyToken, dialogToken;
};

}  // namespace UI

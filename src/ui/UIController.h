/*
 * Declares a component whose parts can be named through Fields or handed over in code by the Set
 * methods. Other components are held by handle, while the settings are plain pointers that it does
 * not own, so they must stay alive as long as it uses them. The Set methods only store what they
 * get; the subscriptions are made later, in Awake and OnEnable, which fixes when each of them has
 * to be called.
 */
#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Toggle.h"
#include "progression/EarningsDialog.h"
#include "progression/OfflineTimeTracker.h"
#include "screens/TouchArea.h"
#include "ui/OptionsPopUpMenu.h"

#include <string_view>
#include <tuple>

class GameSettings;
namespace Game::Audio {
class SoundSettings;
}
namespace Settings::UI::Tabs {
class UpgradeSettings;
}

namespace UI {

// The top of the interface: fits the canvas to the window's shape, pays the time away once the
// start-up logo has gone, folds the options menu on a tap on the play area, and keeps the sound
// and vibration toggles and the stored switches in step.
class UIController final : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "UIController";
  // This is 0.5625. MatchFactorFor compares strictly, so a window of exactly 9:16 matches the
  // width, and one of 3:4 (0.75) matches the height.
  static constexpr float PortraitAspect = 9.0f / 16.0f;
  static constexpr float DeveloperMoney = 10'000'000;
  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    using C = UIController;
    // Fields without Required may stay unset: a missing menu or toggle is skipped, and PlayClick
    // falls back to the current sound settings.
    return std::tuple{Field{"touchArea", &C::touchArea, FieldUse::Required},
                      Field{"optionsPopUpMenu", &C::optionsPopUpMenu},
                      Field{"offlineTimeTracker", &C::offlineTimeTracker, FieldUse::Required},
                      Field{"earningsDialog", &C::earningsDialog, FieldUse::Required},
                      Field{"canvasScaler", &C::canvasScaler, FieldUse::Required},
                      Field{"optionsToggle", &C::optionsToggle},
                      Field{"vibrationToggle", &C::vibrationToggle},
                      Field{"soundToggle", &C::soundToggle},
                      Field{"upgradeSettings", &C::upgradeSettings, FieldUse::Required},
                      Field{"gameSettings", &C::gameSettings, FieldUse::Required},
                      Field{"soundSettings", &C::soundSettings}};
  }

  // Wider than 9:16 the canvas matches the height (1), otherwise the width (0).
  static float MatchFactorFor(float aspect) { return aspect > PortraitAspect ? 1.0f : 0.0f; }

  // Developer operation: adds DeveloperMoney of Money, as earned income.
  void AddMoneyButton();

  // Zero until the logo has gone, then the computed sum, even if it was below the minimum and
  // never offered.
  float OfflineEarnings() const { return offlineEarnings; }
  // True only while the dialog is open for the offline payment, not for another use of it.
  bool IsOfflineDialogShowing() const { return isOfflineDialogShowing; }

  // Call before Awake, which subscribes to the touch area, and before OnEnable, which subscribes
  // to the dialog.
  void SetReferences(Game::GameScreen::TouchArea* touch, Game::OfflineTimeTracker* tracker, EarningsDialog* dialog,
                     platform::ui::CanvasScaler* scaler);
  // Call before the logo goes: the payment is tried once, and without upgrades it is given up.
  void SetSettings(const Settings::UI::Tabs::UpgradeSettings* upgrades, const GameSettings* game);
  // Call before OnEnable. OnDisable unsubscribes from the toggles set at that moment, so
  // exchanging them in between would leave the earlier ones subscribed.
  void SetToggles(platform::ui::Toggle* options, platform::ui::Toggle* vibration, platform::ui::Toggle* sound);
  void SetOptionsPopUpMenu(OptionsPopUpMenu* menu) { optionsPopUpMenu = menu; }

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void FitCanvas();
  void OnLogoHided();
  void OnEarningsDialogVisibilityChange(bool isVisible);
  void OnOptionsToggle(bool isOn);
  void OnSoundToggle(bool isOn);
  void OnVibrationToggle(bool isOn);
  void PlayClick() const;

  platform::Handle<Game::GameScreen::TouchArea> touchArea;
  platform::Handle<OptionsPopUpMenu> optionsPopUpMenu;
  platform::Handle<Game::OfflineTimeTracker> offlineTimeTracker;
  platform::Handle<EarningsDialog> earningsDialog;
  platform::Handle<platform::ui::CanvasScaler> canvasScaler;
  platform::Handle<platform::ui::Toggle> optionsToggle;
  platform::Handle<platform::ui::Toggle> vibrationToggle;
  platform::Handle<platform::ui::Toggle> soundToggle;
  const Settings::UI::Tabs::UpgradeSettings* upgradeSettings = nullptr;
  const GameSettings* gameSettings = nullptr;
  const Game::Audio::SoundSettings* soundSettings = nullptr;

  float offlineEarnings = 0;
  bool isOfflineDialogShowing = false;
  // Never cleared again, which limits each component to one offline payment.
  bool offlinePaid = false;
  // No camera has this aspect, so the first fit with a scaler and a camera sets the factor.
  float fittedAspect = -1;
  platform::EventToken logoToken, tapToken, dialogToken, optionsToken, vibrationToken, soundToken;
};

}  // namespace UI

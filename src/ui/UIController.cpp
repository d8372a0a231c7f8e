/*
 * Ties the parts of the interface together through event subscriptions, each remembered by a
 * token. The logo and tap subscriptions last from Awake to OnDestroy, those of the dialog and the
 * toggles from OnEnable to OnDisable. The offline payment starts at the logo event, passes through
 * the dialog, and reaches the play counters when that dialog closes. References are looked up and
 * tested at each use, so an absent part drops its own feature and leaves the rest working.
 */
#include "ui/UIController.h"

#include "audio/AudioSourceListener.h"
#include "audio/SoundSettings.h"
#include "audio/SoundType.h"
#include "core/GameData.h"
#include "core/GameSettings.h"
#include "core/PlayCounters.h"
#include "core/Preloader.h"
#include "platform/Log.h"
#include "platform/render/Camera.h"
#include "progression/EarningsDialog.h"
#include "progression/OfflineTimeTracker.h"
#include "progression/UpgradeSettings.h"
#include "progression/UpgradeType.h"
#include "screens/CameraUtils.h"
#include "screens/TouchArea.h"
#include "ui/OptionsPopUpMenu.h"

#include <algorithm>

namespace UI {

void UIController::SetReferences(Game::GameScreen::TouchArea* touch, Game::OfflineTimeTracker* tracker,
                                 EarningsDialog* dialog, platform::ui::CanvasScaler* scaler) {
  touchArea = touch;
  offlineTimeTracker = tracker;
  earningsDialog = dialog;
  canvasScaler = scaler;
}

void UIController::SetSettings(const Settings::UI::Tabs::UpgradeSettings* upgrades, const GameSettings* game) {
  upgradeSettings = upgrades;
  gameSettings = game;
}

void UIController::SetToggles(platform::ui::Toggle* options, platform::ui::Toggle* vibration,
                              platform::ui::Toggle* sound) {
  optionsToggle = options;
  vibrationToggle = vibration;
  soundToggle = sound;
}

void UIController::Awake() {
  FitCanvas();
  logoToken = Game::Preloader::LogoHided().Subscribe([this] { OnLogoHided(); });
  // The touch area is read once here, so one set later gets no tap handler. The menu is looked up
  // at each tap and may be set at any time.
  if (Game::GameScreen::TouchArea* touch = touchArea.Get())
    tapToken = touch->MouseButtonClick.Subscribe([this](platform::Vector3) {
      if (OptionsPopUpMenu* menu = optionsPopUpMenu.Get()) menu->Close();
    });
}

void UIController::OnEnable() {
  if (EarningsDialog* dialog = earningsDialog.Get())
    dialogToken = dialog->EarningsDialogVisibilityChange.Subscribe(
        [this](bool visible) { OnEarningsDialogVisibilityChange(visible); });
  if (platform::ui::Toggle* t = optionsToggle.Get())
    optionsToken = t->OnValueChanged().Subscribe([this](bool on) { OnOptionsToggle(on); });
  if (platform::ui::Toggle* t = vibrationToggle.Get())
    vibrationToken = t->OnValueChanged().Subscribe([this](bool on) { OnVibrationToggle(on); });
  if (platform::ui::Toggle* t = soundToggle.Get())
    soundToken = t->OnValueChanged().Subscribe([this](bool on) { OnSoundToggle(on); });
}

void UIController::Start() {
  // The stored switches decide the first state of the toggles, not the other way round.
  if (platform::ui::Toggle* t = vibrationToggle.Get()) t->SetIsOn(Game::Audio::SoundSettings::IsVibrationOn());
  if (platform::ui::Toggle* t = soundToggle.Get()) t->SetIsOn(Game::Audio::SoundSettings::IsSoundOn());
}

// The window can change shape at any time; the canvas follows.
void UIController::Update() { FitCanvas(); }

void UIController::OnDisable() {
  if (EarningsDialog* dialog = earningsDialog.Get()) dialog->EarningsDialogVisibilityChange.Unsubscribe(dialogToken);
  if (platform::ui::Toggle* t = optionsToggle.Get()) t->OnValueChanged().Unsubscribe(optionsToken);
  if (platform::ui::Toggle* t = vibrationToggle.Get()) t->OnValueChanged().Unsubscribe(vibrationToken);
  if (platform::ui::Toggle* t = soundToggle.Get()) t->OnValueChanged().Unsubscribe(soundToken);
  // logoToken and tapToken are left out because they stay subscribed until OnDestroy.
  dialogToken = optionsToken = vibrationToken = soundToken = {};
}

void UIController::OnDestroy() {
  Game::Preloader::LogoHided().Unsubscribe(logoToken);
  if (Game::GameScreen::TouchArea* touch = touchArea.Get()) touch->MouseButtonClick.Unsubscribe(tapToken);
}

void UIController::FitCanvas() {
  platform::ui::CanvasScaler* scaler = canvasScaler.Get();
  const platform::Camera* camera = Game::Camera::CameraUtils::MainCamera();
  if (!scaler || !camera) return;
  const float aspect = camera->Aspect();
  // Update comes here each frame, so an unchanged shape must cost nothing. Exact comparison is
  // enough, as the value compared is the one stored on the next line.
  if (aspect == fittedAspect) return;
  fittedAspect = aspect;
  scaler->SetMatchWidthOrHeight(MatchFactorFor(aspect));
}

void UIController::OnLogoHided() {
  if (offlinePaid) return;
  // Set before the other tests, so the chance is used up even when settings are missing or the sum
  // is too small; a second logo event pays nothing.
  offlinePaid = true;
  if (!upgradeSettings) return;
  const float rate = upgradeSettings->GetCurrentUpgrade(::UI::ListItems::UpgradeType::OfflineIncome).Value();
  const Game::OfflineTimeTracker* tracker = offlineTimeTracker.Get();
  const float away = tracker ? tracker->ApplicationOfflineTimeHours() : 0;
  // Time beyond the cap earns nothing: at a rate of 50, with 10 hours away and a cap of 3, hours
  // is 3 and the earnings are 150.
  const float hours = std::min(away, upgradeSettings->MaxOfflineDirationHours());
  offlineEarnings = rate * hours;
  platform::Log::Info("Application Offline Time Hours = {}", away);
  platform::Log::Info("Upgrade = {}", rate);
  platform::Log::Info("offline Earnings = {}", offlineEarnings);
  // Returning here leaves offlineEarnings at the computed sum although no dialog offers it.
  if (offlineEarnings < upgradeSettings->MinOfflineEarnings()) return;
  EarningsDialog* dialog = earningsDialog.Get();
  if (!dialog || dialog->IsShowed()) return;
  dialog->Show(gameSettings ? gameSettings->OfflineEarningsText() : std::string(), offlineEarnings, "offline_click",
               false);
  // Asked of the dialog after Show, so the flag is set only if it really opened.
  isOfflineDialogShowing = dialog->IsShowed();
}

void UIController::OnEarningsDialogVisibilityChange(bool isVisible) {
  // The dialog can also open for other reasons; their closings find the flag false and are not
  // counted as offline earnings.
  if (isVisible || !isOfflineDialogShowing) return;
  isOfflineDialogShowing = false;
  if (const EarningsDialog* dialog = earningsDialog.Get())
    Game::PlayCounters::Of(GetEngine()).offlineEarnings += dialog->LastPayout();
}

void UIController::AddMoneyButton() { GameData::IncreaseMoney(DeveloperMoney, MoneyType::Money, true); }

void UIController::PlayClick() const {
  // Settings assigned to this component win over the current shared ones.
  const Game::Audio::SoundSettings* sounds = soundSettings ? soundSettings : Game::Audio::SoundSettings::Current();
  if (!sounds) return;
  if (Game::Audio::AudioSourceListener* source = sounds->GetAudioSource(Game::Audio::SoundType::UIElementClick))
    source->Play(false);
}

void UIController::OnOptionsToggle(bool /*isOn*/) { PlayClick(); }

void UIController::OnSoundToggle(bool isOn) {
  // Stored before the click is requested, so the click comes with sound already switched on.
  // Switching off requests none.
  Game::Audio::SoundSettings::SetIsSoundOn(isOn);
  if (isOn) PlayClick();
}

void UIController::OnVibrationToggle(bool isOn) {
  PlayClick();
  Game::Audio::SoundSettings::SetIsVibrationOn(isOn);
}

}  // namespace UI

/*
 * Runs the level-up cycle as a chain of events. Initialize copies the current level's row into
 * currentLevel and subscribes to money changes; OnMoneyChange lights the button once the
 * experience is enough; the click clears isLevelButtonActive and opens the dialog; the dialog's
 * hide event raises the level and reloads currentLevel. Between click and reload, currentLevel
 * still describes the completed level, so threshold and reward come from the same row. The levels
 * table has to be set before Initialize runs.
 */
#include "progression/LevelRow.h"

#include "audio/AudioSourceListener.h"
#include "audio/SoundSettings.h"
#include "audio/SoundType.h"
#include "core/GameData.h"
#include "core/GameSettings.h"
#include "core/PlayCounters.h"
#include "core/Preloader.h"
#include "host/SendMsgAndroidUtil.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "progression/EarningsDialog.h"
#include "progression/LevelsSettings.h"
#include "runtime/CoroutineUtils.h"
#include "runtime/MultipleCoroutine.h"
#include "runtime/TransformUtils.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace UI {

using Utilities::TransformUtils;

LevelRow::LevelRow() = default;
LevelRow::~LevelRow() = default;

// While the row is active, the click subscription moves from the old button to the new one. While
// it is inactive only the handles change, because OnEnable subscribes to whatever button is set by
// then.
void LevelRow::SetParts(platform::ui::Image* inner, platform::ui::Image* outer, EarningsDialog* dialog,
                        platform::ui::Text* levelText, platform::ui::Button* button) {
  if (IsActiveAndEnabled())
    if (platform::ui::Button* old = levelIncreaseButton.Get()) old->OnClick().Unsubscribe(clickToken);
  levelBarInner = inner;
  levelBarOuter = outer;
  earningsDialog = dialog;
  currentLevelText = levelText;
  levelIncreaseButton = button;
  if (IsActiveAndEnabled() && button)
    clickToken = button->OnClick().Subscribe([this] { OnLevelIncreaseButtonClick(); });
}

void LevelRow::SetSettings(const Game::LevelsSettings* levels, const GameSettings* game) {
  levelsSettings = levels;
  gameSettings = game;
}

bool LevelRow::CouldIncreaseLevel() const {
  return GameData::CurrentLevelXpPrecise() >= static_cast<double>(currentLevel.EarnedMoneyToUnclock());
}

// Experience 25 of threshold 100 gives 0.25, and 130 of 100 is clamped to 1. The negated test
// sends a zero, negative or NaN threshold to a full bar and keeps the division away from zero.
float LevelRow::BarFill(double experience, float threshold) {
  if (!(threshold > 0)) return 1;
  return static_cast<float>(std::clamp(experience / threshold, 0.0, 1.0));
}

// Both the logo event and the check below can reach Initialize, and every later enable reaches it
// again; its initialized flag lets the setup happen once.
void LevelRow::OnEnable() {
  logoToken = Game::Preloader::LogoHided().Subscribe([this] { Initialize(); });
  if (platform::ui::Button* button = levelIncreaseButton.Get())
    clickToken = button->OnClick().Subscribe([this] { OnLevelIncreaseButtonClick(); });
  // Switched on after the logo went: nothing would start it otherwise.
  if (Game::Preloader::HasLogoHided()) Initialize();
}

// Releases only what OnEnable took. The money and dialog subscriptions stay until OnDestroy, so a
// dialog that hides while the row is off still raises the level.
void LevelRow::OnDisable() {
  Game::Preloader::LogoHided().Unsubscribe(logoToken);
  logoToken = {};
  if (platform::ui::Button* button = levelIncreaseButton.Get()) button->OnClick().Unsubscribe(clickToken);
  clickToken = {};
}

// These callbacks capture this, so they must be gone before the row is. moneyToken is taken only
// by a completed Initialize, hence the check.
void LevelRow::OnDestroy() {
  if (initialized) GameData::MoneyChange().Unsubscribe(moneyToken);
  if (EarningsDialog* dialog = earningsDialog.Get()) dialog->EarningsDialogVisibilityChange.Unsubscribe(dialogToken);
}

void LevelRow::Initialize() {
  if (initialized) return;
  // Returns before the flag is set, so a later enable can try again once a table has been
  // supplied.
  if (!levelsSettings) {
    platform::Log::Error("LevelRow: no levels table; the level row stays idle");
    return;
  }
  initialized = true;
  currentLevel = levelsSettings->GetCurrentLevel();
  ShowLevel();
  // Must come before the OnMoneyChange call below, which may light the button at once when the
  // saved experience already completes the level.
  if (platform::ui::Button* button = levelIncreaseButton.Get()) button->SetInteractable(false);
  // Kept for the run: the bar follows the money even while the row is switched off.
  moneyToken = GameData::MoneyChange().Subscribe([this](float money, MoneyType type) { OnMoneyChange(money, type); });
  // The amount passed is ignored; the call evaluates the button and draws the bar without waiting
  // for the first earning.
  OnMoneyChange(GameData::GetMoney(MoneyType::Money), MoneyType::Money);
}

void LevelRow::OnMoneyChange(float /*money*/, MoneyType moneyType) {
  if (moneyType != MoneyType::Money) return;
  // isLevelButtonActive makes this fire once per lighting: further coins leave the pulse and the
  // delayed event alone. The dialog flag stops the completed level from being offered again before
  // it has risen.
  if (CouldIncreaseLevel() && !isEarningsDialogOpened && !isLevelButtonActive) {
    isLevelButtonActive = true;
    platform::ui::Button* button = levelIncreaseButton.Get();
    if (button) button->SetInteractable(true);
    if (button && IsActiveAndEnabled()) {
      // The pulse is built on first use and then reused. Its steps hold a handle, not a pointer,
      // so a button destroyed in the meantime yields an empty routine. Growing to 1.15 and
      // shrinking back take 0.2 seconds each.
      if (!levelButtonScaleRoutine) {
        levelButtonScaleRoutine = std::make_unique<Utilities::MultipleCoroutine>(this);
        const platform::Handle<platform::SceneObject> target(&button->Object());
        levelButtonScaleRoutine->Add([target] {
          platform::SceneObject* o = target.Get();
          return o ? TransformUtils::LerpScale(*o, {PulseScale, PulseScale, 1}, PulseHalfTime) : platform::Routine();
        });
        levelButtonScaleRoutine->Add([target] {
          platform::SceneObject* o = target.Get();
          return o ? TransformUtils::LerpScale(*o, {1, 1, 1}, PulseHalfTime) : platform::Routine();
        });
      }
      if (!levelButtonScaleRoutine->IsRunning()) levelButtonScaleRoutine->StartCoroutines(true);
    }
    if (IsActiveAndEnabled())
      StartCoroutine(Utilities::CoroutineUtils::Delay(LevelUpAvailableDelay, [this] { LevelUpAvailable.Raise(); }));
  }
  // Runs on every Money change, lit button or not, so the bar also follows experience while the
  // dialog is open.
  SetLevelBar();
}

void LevelRow::SimulateClick() {
  if (isLevelButtonActive) OnLevelIncreaseButtonClick();
}

void LevelRow::OnLevelIncreaseButtonClick() {
  EarningsDialog* dialog = earningsDialog.Get();
  if (!isLevelButtonActive || !dialog) return;
  // The dialog shows one amount at a time: offered now, the reward would be dropped while the
  // level still rose. The button stays lit until the dialog is free.
  if (dialog->IsShowed()) return;
  // Cleared before the dialog opens, so a second click or SimulateClick stops at the check above.
  isLevelButtonActive = false;
  if (platform::ui::Button* button = levelIncreaseButton.Get()) button->SetInteractable(false);
  StopPulse();
  // A sound table set on the row wins over the shared current one; with neither, the click is
  // silent.
  const Game::Audio::SoundSettings* sounds = soundSettings ? soundSettings : Game::Audio::SoundSettings::Current();
  if (sounds)
    if (Game::Audio::AudioSourceListener* source = sounds->GetAudioSource(Game::Audio::SoundType::UILevelUpClick))
      source->Play(false);
  // Dropping any earlier subscription leaves just one; two would raise the level twice for one
  // hide. Subscribing before Show lets the handler receive an event raised during that call.
  dialog->EarningsDialogVisibilityChange.Unsubscribe(dialogToken);
  dialogToken = dialog->EarningsDialogVisibilityChange.Subscribe(
      [this](bool isVisible) { OnEarningsDialogVisibilityChange(isVisible); });
  dialog->Show(gameSettings ? gameSettings->OnLevelIncreaseReardText() : std::string(), currentLevel.RewardedMoney());
  if (SendMsgAndroidUtil* sender = SendMsgAndroidUtil::Instance()) sender->ClickOpenUIBtn("LevelUpPanel");
}

// Showing only sets the flag; hiding completes the level-up. The order matters: the level must
// rise before GetCurrentLevel, or currentLevel would be reloaded with the old row.
void LevelRow::OnEarningsDialogVisibilityChange(bool isVisible) {
  isEarningsDialogOpened = isVisible;
  if (isVisible) return;
  if (EarningsDialog* dialog = earningsDialog.Get()) dialog->EarningsDialogVisibilityChange.Unsubscribe(dialogToken);
  dialogToken = {};
  GameData::IncreaseLevel();
  ++Game::PlayCounters::Of(GetEngine()).levelUps;
  currentLevel = levelsSettings->GetCurrentLevel();
  ShowLevel();
  SetLevelBar();
}

// Stops the pulse, which may leave the button at any size up to 1.15, then restores scale 1: eased
// over 0.1 seconds when button and row are active, set directly otherwise.
void LevelRow::StopPulse() {
  platform::ui::Button* button = levelIncreaseButton.Get();
  if (levelButtonScaleRoutine) levelButtonScaleRoutine->Dispose();
  if (!button) return;
  if (button->Object().ActiveInHierarchy() && IsActiveAndEnabled())
    TransformUtils::MoveScale(button->Object(), {1, 1, 1}, PulseBackTime);
  else
    button->Object().GetTransform().SetLocalScale({1, 1, 1});
}

void LevelRow::ShowLevel() {
  if (platform::ui::Text* text = currentLevelText.Get()) text->SetText(std::to_string(currentLevel.LevelNumber()));
}

// Fills the bar by sliding the inner image rather than resizing it. With an outer width of 200 and
// a fill of 0.25, x becomes 200 * (0.25 - 1) = -150; a full bar sits at 0. The y position is kept.
void LevelRow::SetLevelBar() {
  platform::ui::Image* inner = levelBarInner.Get();
  platform::ui::Image* outer = levelBarOuter.Get();
  if (!inner || !outer) return;
  const float fill = BarFill(GameData::CurrentLevelXpPrecise(), currentLevel.EarnedMoneyToUnclock());
  platform::ui::RectTransform& innerRect = platform::ui::RectTransform::Require(inner->Object());
  const float width = platform::ui::RectTransform::Require(outer->Object()).Size().x;
  innerRect.SetAnchoredPosition({width * (fill - 1), innerRect.AnchoredPosition().y});
}

}  // namespace UI

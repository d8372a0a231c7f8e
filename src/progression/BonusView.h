#pragma once

#include "audio/SoundType.h"
#include "core/IncomeFactorEvents.h"
#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <functional>
#include <memory>
#include <string_view>
#include <tuple>

namespace Game {
class Bonus;
class BonusSettings;
}  // namespace Game
namespace Game::Audio {
class AudioSourceListener;
class SoundSettings;
}  // namespace Game::Audio
namespace Utilities {
class MultipleCoroutine;
class Timer;
}  // namespace Utilities

namespace UI {

class BoosterDialog;

// The pop-up bonus. Once the start-up logo has gone it rolls for a bonus every
// bonusAppearInterval seconds; a bonus that wins pops up as a pulsing button for buttonStayTime
// seconds. A tap opens the booster dialog, and the answer starts the bonus with its countdown on
// the button; BonusStateChange announces its start and its end. One bonus at a time: rolls while
// one is offered, in the dialog or running change nothing.
//
// Put it on an object that stays active, with the Timer; the button is a child it shows and hides.
class BonusView final : public platform::Component, public Game::IBonusStateSource {
 public:
  static constexpr std::string_view TypeName = "BonusView";
  static constexpr std::string_view OfferText = "增加!";
  static constexpr float OfferScale = 1.25f;
  static constexpr float GrowTime = 0.2f;
  static constexpr float PulseHalfTime = 0.2f;
  static constexpr float BackToNormalTime = 0.25f;
  static constexpr float ShrinkTime = 0.1f;
  static constexpr float MoneySoundDelay = 0.75f;
  static constexpr float SoundFadeTime = 1;
  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    using C = BonusView;
    return std::tuple{Field{"bonusButton", &C::bonusButton, FieldUse::Required},
                      Field{"buttonText", &C::buttonText, FieldUse::Required},
                      Field{"timer", &C::timer, FieldUse::Required},
                      Field{"boosterDialog", &C::boosterDialog, FieldUse::Required},
                      Field{"bonusSettings", &C::bonusSettings, FieldUse::Required},
                      Field{"soundSettings", &C::soundSettings}};
  }

  enum class State { Idle, Offered, InDialog, Running };

  Game::BonusStateChangeEvent& BonusStateChange() override { return bonusStateChange; }
  // The offer button has grown in and can be tapped.
  platform::Event<> BonusButtonAvailable;

  // Taps the offer button when it is shown and tappable (for the automatic player).
  void SimulateClick();
  // Rolls once now, as the schedule does.
  void Roll();

  // The bonus offered, in the dialog or running; null when idle.
  const Game::Bonus* CurrentBonus() const { return currentBonus; }
  State CurrentState() const { return state; }
  BoosterDialog* Dialog() const { return boosterDialog.Get(); }

  // The draws of the rolls, each in [0, 1]; the engine's random source when none is set.
  void SetRandomSource(std::function<float()> source) { draw = std::move(source); }
  void SetParts(platform::ui::Button* button, platform::ui::Text* text, Utilities::Timer* countdown,
                BoosterDialog* dialog);
  void SetSettings(const Game::BonusSettings* bonuses, const Game::Audio::SoundSettings* sounds);

  BonusView();
  ~BonusView() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnLogoHided();
  void StartSchedule();
  void Offer(const Game::Bonus& bonus);
  void OnOfferElapsed();
  void OnBonusButtonClick();
  void OnDialogAnswer(bool isRewarded);
  void OnBonusElapsed();
  void HideButton();
  void StopPulse();
  Game::Audio::AudioSourceListener* Source(Game::Audio::SoundType soundType) const;

  platform::Handle<platform::ui::Button> bonusButton;
  platform::Handle<platform::ui::Text> buttonText;
  platform::Handle<Utilities::Timer> timer;
  platform::Handle<BoosterDialog> boosterDialog;
  const Game::BonusSettings* bonusSettings = nullptr;
  const Game::Audio::SoundSettings* soundSettings = nullptr;

  Game::BonusStateChangeEvent bonusStateChange;
  const Game::Bonus* currentBonus = nullptr;  // owned by the settings asset, which lives for the run
  State state = State::Idle;
  std::unique_ptr<Utilities::MultipleCoroutine> shakeButtonRoutine;
  platform::Handle<Game::Audio::AudioSourceListener> currentBonusAudio;
  std::function<float()> draw;
  bool logoHided = false;
  bool scheduleRunning = false;
  platform::EventToken logoToken, clickToken;
};

}  // namespace UI

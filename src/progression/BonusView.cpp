/*
 * Takes one bonus at a time through a cycle of states: Idle, Offered while the button is up,
 * InDialog after a tap, Running after the answer, then Idle again. A schedule that starts once the
 * logo has gone calls Roll, and a win goes to Offer; from there the timer, the button and the
 * dialog call the handlers that move the state on. Each handler first checks the state it expects,
 * so a late callback changes nothing. The offer and the running bonus share one timer, and
 * currentBonus holds back further rolls until it is cleared.
 */
#include "progression/BonusView.h"

#include "audio/AudioSourceListener.h"
#include "audio/SoundSettings.h"
#include "core/PlayCounters.h"
#include "core/Preloader.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/ui/Image.h"
#include "progression/BonusSettings.h"
#include "progression/BoosterDialog.h"
#include "runtime/MultipleCoroutine.h"
#include "runtime/Timer.h"
#include "runtime/TimerText.h"
#include "runtime/TransformUtils.h"

#include <stdexcept>

namespace UI {

using Game::Audio::SoundType;
using Utilities::TransformUtils;

namespace {

constexpr platform::Vector3 Scale(float s) { return {s, s, s}; }

// The schedule: the first roll one interval after the logo, then one every interval.
platform::Routine RollEvery(BonusView& view, float interval) {
  const platform::Seconds wait{interval};
  co_await wait;
  // A tick that finds a bonus still busy is dropped by Roll and not made up later. With an
  // interval of 60 s and a bonus that lasts from 60 to 130, the roll at 120 is lost and the next
  // is at 180.
  for (;;) {
    view.Roll();
    co_await wait;
  }
}

}  // namespace

// Defined here because destroying the unique_ptr to MultipleCoroutine needs the full type, which
// the header only forward-declares.
BonusView::BonusView() = default;
BonusView::~BonusView() = default;

void BonusView::SetParts(platform::ui::Button* button, platform::ui::Text* text, Utilities::Timer* countdown,
                         BoosterDialog* dialog) {
  // The token belongs to the old button, so it is given back before the handle is overwritten.
  // While the view is off, OnEnable does the subscribing later.
  if (IsActiveAndEnabled())
    if (platform::ui::Button* old = bonusButton.Get()) old->OnClick().Unsubscribe(clickToken);
  bonusButton = button;
  buttonText = text;
  timer = countdown;
  boosterDialog = dialog;
  if (IsActiveAndEnabled() && button) clickToken = button->OnClick().Subscribe([this] { OnBonusButtonClick(); });
  if (button && state == State::Idle) {
    button->SetInteractable(false);
    button->Object().SetActive(false);
  }
}

void BonusView::SetSettings(const Game::BonusSettings* bonuses, const Game::Audio::SoundSettings* sounds) {
  bonusSettings = bonuses;
  soundSettings = sounds;
}

void BonusView::Awake() {
  if (platform::ui::Button* button = bonusButton.Get()) {
    button->SetInteractable(false);
    button->Object().SetActive(false);
  }
  // Kept for the run: the schedule starts once, whenever the view is next enabled.
  logoToken = Game::Preloader::LogoHided().Subscribe([this] { OnLogoHided(); });
  // The logo may have gone before this view woke, and its event may not come again; the flag
  // covers that case.
  logoHided = Game::Preloader::HasLogoHided();
}

void BonusView::OnDestroy() { Game::Preloader::LogoHided().Unsubscribe(logoToken); }

void BonusView::OnEnable() {
  if (platform::ui::Button* button = bonusButton.Get())
    clickToken = button->OnClick().Subscribe([this] { OnBonusButtonClick(); });
  if (logoHided) StartSchedule();
}

void BonusView::OnDisable() {
  if (platform::ui::Button* button = bonusButton.Get()) button->OnClick().Unsubscribe(clickToken);
  clickToken = {};
  // Routines hosted here stop with the view; the next enable starts the schedule again.
  scheduleRunning = false;
  shakeButtonRoutine.reset();
}

void BonusView::OnLogoHided() {
  logoHided = true;
  if (IsActiveAndEnabled()) StartSchedule();
}

void BonusView::StartSchedule() {
  // OnEnable and OnLogoHided can both get here, and a second loop would double the rolls.
  if (scheduleRunning) return;
  if (!bonusSettings) {
    platform::Log::Error("BonusView: no bonus settings; no bonus is offered");
    return;
  }
  scheduleRunning = true;
  StartCoroutine(RollEvery(*this, bonusSettings->BonusAppearInterval()));
}

void BonusView::Roll() {
  if (currentBonus || !bonusSettings) return;
  const auto source = draw ? draw : [this] { return GetEngine().Rng().Value(); };
  if (const Game::Bonus* bonus = Game::BonusSettings::Roll(bonusSettings->Bonuses(), source)) Offer(*bonus);
}

void BonusView::Offer(const Game::Bonus& bonus) {
  platform::ui::Button* button = bonusButton.Get();
  Utilities::Timer* countdown = timer.Get();
  // Nothing has changed yet at this point, so an offer that cannot be shown leaves the view Idle
  // and later rolls can try again.
  if (!button || !countdown || !IsActiveAndEnabled()) return;
  currentBonus = &bonus;
  state = State::Offered;

  platform::SceneObject& object = button->Object();
  object.SetActive(true);
  button->SetEnabled(true);
  button->SetInteractable(false);
  if (platform::ui::Text* text = buttonText.Get()) {
    text->Object().SetActive(true);
    text->SetText(OfferText);
  }
  if (auto* image = object.GetComponent<platform::ui::Image>()) image->SetColor(bonus.BonusButtonColor());
  // One scale change at a time: a shrink still running would fight the grow.
  TransformUtils::StopAllTransformCoroutines(object);
  object.GetTransform().SetLocalScale(Scale(0));
  const platform::Handle<BonusView> self(this);
  TransformUtils::MoveScale(object, Scale(OfferScale), GrowTime, [self] {
    BonusView* view = self.Get();
    // The offer can end before the growing does, and a button on its way out must not become
    // tappable.
    if (!view || view->state != State::Offered) return;
    platform::ui::Button* b = view->bonusButton.Get();
    if (!b) return;
    b->SetInteractable(true);
    view->BonusButtonAvailable.Raise();
    // A listener of the event may have switched the view off, and the pulse is hosted by the view.
    if (!view->IsActiveAndEnabled()) return;
    view->shakeButtonRoutine = std::make_unique<Utilities::MultipleCoroutine>(view);
    const platform::Handle<platform::SceneObject> target(&b->Object());
    // The button stands at 1.25 after growing, so a round shrinks it to 1 and swells it to 1.25
    // again, 0.2 s each way, 0.4 s in all.
    for (float s : {1.0f, OfferScale})
      view->shakeButtonRoutine->Add([target, s] {
        platform::SceneObject* o = target.Get();
        return o ? TransformUtils::LerpScale(*o, Scale(s), PulseHalfTime) : platform::Routine();
      });
    view->shakeButtonRoutine->StartCoroutines(true);
  });

  // The stay time includes the growing: with 10 s the button can be tapped for about 9.8 s.
  countdown->StartTimer(bonusSettings->ButtonStayTime(), Utilities::Timer::OutputType::Seconds);
  countdown->Elapsed.Subscribe([this] { OnOfferElapsed(); });
}

void BonusView::OnOfferElapsed() {
  if (state != State::Offered) return;
  HideButton();
  currentBonus = nullptr;
  state = State::Idle;
}

void BonusView::SimulateClick() {
  platform::ui::Button* button = bonusButton.Get();
  if (!button || !button->Interactable() || !button->Enabled() || !button->Object().ActiveInHierarchy()) return;
  OnBonusButtonClick();
}

void BonusView::OnBonusButtonClick() {
  if (state != State::Offered || !currentBonus) return;
  switch (currentBonus->BonusType()) {
    case Game::BonusType::Money:
      if (Game::Audio::AudioSourceListener* s = Source(SoundType::UIBoostMoneyClick)) s->Play(false);
      break;
    case Game::BonusType::SpeedBoost:
      if (Game::Audio::AudioSourceListener* s = Source(SoundType::UIBoostSpeedClick)) s->Play(false);
      break;
    default:
      // Thrown before the timer, the button or the state is touched, so the offer is still
      // standing.
      throw std::out_of_range("bonusType");
  }
  if (Utilities::Timer* countdown = timer.Get()) countdown->StopTimer();
  StopPulse();
  platform::ui::Button* button = bonusButton.Get();
  if (button) {
    TransformUtils::StopAllTransformCoroutines(button->Object());
    TransformUtils::MoveScale(button->Object(), Scale(1), BackToNormalTime);
    button->SetInteractable(false);
    button->SetEnabled(false);
  }
  BoosterDialog* dialog = boosterDialog.Get();
  if (!dialog) {
    platform::Log::Error("BonusView: no booster dialog; the bonus cannot be taken");
    HideButton();
    currentBonus = nullptr;
    state = State::Idle;
    return;
  }
  // Set before Show, so an answer that came from within it would pass the check in OnDialogAnswer.
  state = State::InDialog;
  const platform::Handle<BonusView> self(this);
  dialog->Show(*currentBonus, [self](bool isRewarded) {
    if (BonusView* view = self.Get()) view->OnDialogAnswer(isRewarded);
  });
}

void BonusView::OnDialogAnswer(bool isRewarded) {
  if (state != State::InDialog || !currentBonus) return;
  const Game::Bonus& bonus = *currentBonus;
  ++Game::PlayCounters::Of(GetEngine()).bonusesTaken;
  // Only money starts its sound here; for speed the source is just remembered, so that
  // OnBonusElapsed can fade it out.
  if (bonus.BonusType() == Game::BonusType::Money) {
    currentBonusAudio = Source(SoundType::BoostMoney);
    if (Game::Audio::AudioSourceListener* s = currentBonusAudio.Get()) s->Play(MoneySoundDelay, SoundFadeTime, true);
  } else {
    // The press plays it at every strike of the bonus.
    currentBonusAudio = Source(SoundType::BoostSpeed);
  }
  state = State::Running;
  bonusStateChange.Raise(bonus, true);
  const float seconds = isRewarded ? bonus.BonusRewardedDuration() : bonus.BonusDuration();
  Utilities::Timer* countdown = timer.Get();
  auto* output = buttonText.Get() ? buttonText.Get()->Object().GetComponent<Utilities::TimerText>() : nullptr;
  // With no timer nothing would end the bonus later, so it ends at once; listeners still get the
  // start and the end as a pair.
  if (!countdown) {
    OnBonusElapsed();
    return;
  }
  if (output)
    countdown->StartTimer(seconds, *output, Utilities::Timer::OutputType::All);
  else
    countdown->StartTimer(seconds, Utilities::Timer::OutputType::All);
  countdown->Elapsed.Subscribe([this] { OnBonusElapsed(); });
}

void BonusView::OnBonusElapsed() {
  if (state != State::Running || !currentBonus) return;
  // The reference is taken before currentBonus is cleared, because the end event still names the
  // bonus. That event comes last, with the view already Idle, so a listener may call Roll and get
  // a new offer.
  const Game::Bonus& bonus = *currentBonus;
  HideButton();
  if (Game::Audio::AudioSourceListener* s = currentBonusAudio.Get()) s->Stop(SoundFadeTime);
  currentBonusAudio = nullptr;
  state = State::Idle;
  currentBonus = nullptr;
  bonusStateChange.Raise(bonus, false);
}

// Shrinks the button to nothing and then switches its object off. The caller must set the state to
// Idle before the 0.1 s shrink ends, as the last step leaves the button active in any other state.
// If the view is gone by then, the object is switched off all the same.
void BonusView::HideButton() {
  StopPulse();
  platform::ui::Button* button = bonusButton.Get();
  if (!button) return;
  button->SetInteractable(false);
  const platform::Handle<BonusView> self(this);
  const platform::Handle<platform::SceneObject> target(&button->Object());
  TransformUtils::StopAllTransformCoroutines(button->Object());
  TransformUtils::MoveScale(button->Object(), Scale(0), ShrinkTime, [self, target] {
    BonusView* view = self.Get();
    // A new offer during the shrink keeps the button.
    if (view && view->state != State::Idle) return;
    if (platform::SceneObject* o = target.Get()) o->SetActive(false);
  });
}

void BonusView::StopPulse() {
  if (shakeButtonRoutine) shakeButtonRoutine->Dispose();
  shakeButtonRoutine.reset();
}

Game::Audio::AudioSourceListener* BonusView::Source(SoundType soundType) const {
  const Game::Audio::SoundSettings* sounds = soundSettings ? soundSettings : Game::Audio::SoundSettings::Current();
  return sounds ? sounds->GetAudioSource(soundType) : nullptr;
}

}  // namespace UI

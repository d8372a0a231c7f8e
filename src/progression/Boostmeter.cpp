#include "progression/Boostmeter.h"

#include "core/PlayCounters.h"
#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "platform/data/DataIssues.h"
#include "progression/BoostmeterSettings.h"
#include "runtime/ColorAnimation.h"
#include "runtime/ColorUtil.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace UI::Boosters {

using Utilities::AlphaAnimation::ColorAnimation;

void Boostmeter::Validate(platform::DataIssues& issues) const {
  if (const platform::SceneObject* object = bonusView.Get(); object && !Game::FindBonusSource(*object))
    issues.Add("bonusView", "no component of this object announces bonus states");
}

// ---- The factor and how it shows

float Boostmeter::LinearPercentFromMaxBoost() const {
  const float max = boostmeterSettings ? boostmeterSettings->MaxSpeedMultiplier() : 1;
  if (!(max > 1)) return 0;
  return (speedMultiplier - 1) / (max - 1);
}

void Boostmeter::SetSpeedMultiplier(float value) {
  const float max = boostmeterSettings ? std::max(1.0f, boostmeterSettings->MaxSpeedMultiplier()) : 1;
  // A NaN would pass the clamp and stop the press for good.
  speedMultiplier = std::isnan(value) ? 1 : std::clamp(value, 1.0f, max);
  ShowMultiplier();
  if (SpeedMultiplierReceiver* receiver = pressManager.Get()) receiver->OnMultiplierChange(speedMultiplier);
  MultiplierChange.Raise(speedMultiplier);
}

void Boostmeter::ShowMultiplier() {
  if (!boostmeterSettings) return;
  const float fraction = LinearPercentFromMaxBoost();
  if (platform::ui::Image* needle = arrow.Get()) {
    const float offset = boostmeterSettings->ArrowMaxOffsetFromCenterInDegrees();
    needle->Object().GetTransform().SetLocalRotation(
        platform::Quaternion::AngleAxis(offset + fraction * (-2 * offset), {0, 0, 1}));
  }
  if (platform::ui::Text* text = percentText.Get()) {
    char buffer[8];
    const int percent = static_cast<int>(fraction * 100);
    char* end = std::to_chars(buffer, buffer + sizeof buffer - 1, percent).ptr;
    *end++ = '%';
    text->SetText(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
    // The gradient gives the hue; the alpha belongs to the gauge's fade.
    const platform::Color color = boostmeterSettings->ColorChangeOfPercentTextGradient().Evaluate(fraction);
    text->SetColor(Utilities::ColorUtil::SetAlpha(color, text->GetColor().a));
  }
}

// ---- Taps, falling and fading

void Boostmeter::OnTap() {
  if (isBonusEnabled || !boostmeterSettings) return;
  ++Game::PlayCounters::Of(GetEngine()).boostTaps;
  if (IsDisappearing()) CancelDisappearing();
  Show();
  const float rise = boostmeterSettings->PercentIncreasePerClickByPercent().Evaluate(LinearPercentFromMaxBoost());
  SetSpeedMultiplier(speedMultiplier + rise * boostmeterSettings->MaxSpeedMultiplier());
}

void Boostmeter::Show() {
  if (targetAlpha == 1) return;
  targetAlpha = 1;
  ColorAnimation::StopAllAlphaAnimations(*this);
  ColorAnimation::AnimateAlpha(*this, 1.0f, boostmeterSettings ? boostmeterSettings->AlphaLerpTime() : 0);
}

bool Boostmeter::IsDisappearing() const { return disappearingWithDelayCoroutine.IsRunning(); }

void Boostmeter::CancelDisappearing() {
  if (disappearingWithDelayCoroutine) StopCoroutine(disappearingWithDelayCoroutine);
  disappearingWithDelayCoroutine = {};
  ColorAnimation::StopAllAlphaAnimations(*this);
}

platform::Routine Boostmeter::RawProgressDecrease() {
  const platform::Clock& clock = GetEngine().Time();
  for (;;) {
    co_await platform::NextFrame{};
    if (isBonusEnabled || !boostmeterSettings) continue;
    // At rest there is nothing to fall: the gauge, the press and the smelters are not told 1 again
    // every frame.
    if (speedMultiplier > 1) {
      const float fall = boostmeterSettings->PercentDecreasePerSecByPercent().Evaluate(LinearPercentFromMaxBoost());
      SetSpeedMultiplier(speedMultiplier - fall * clock.DeltaTime());
    }
    if (std::abs(speedMultiplier - 1) < IdleTolerance && targetAlpha != 0) {
      targetAlpha = 0;
      disappearingWithDelayCoroutine = StartCoroutine(DisappearWithDelay());
    }
  }
}

platform::Routine Boostmeter::DisappearWithDelay() {
  co_await platform::Seconds{boostmeterSettings->DelayBeforeDisappear()};
  ColorAnimation::StopAllAlphaAnimations(*this);
  co_await ColorAnimation::AnimateAlpha(*this, 0.0f, boostmeterSettings->AlphaLerpTime());
  disappearingWithDelayCoroutine = {};
}

void Boostmeter::OnBonusStateChange(const Game::IBonus& bonus, bool isEnabled) {
  if (bonus.GetBonusType() != Game::BonusType::SpeedBoost) return;
  isBonusEnabled = isEnabled;
  if (isEnabled) {
    // A fade-out still waiting would hide the gauge while the bonus holds it full.
    if (IsDisappearing()) CancelDisappearing();
    Show();
  }
  SetSpeedMultiplier(boostmeterSettings ? boostmeterSettings->MaxSpeedMultiplier() : 1);
}

// ---- Lifecycle

void Boostmeter::Awake() {
  targetAlpha = 0;
  ColorAnimation::AnimateAlpha(*this, 0.0f);
}

void Boostmeter::OnEnable() {
  if (TapSource* taps = touchArea.Get()) tapToken = taps->Taps().Subscribe([this](platform::Vector3) { OnTap(); });
  bonus.Start(TypeName, bonusView.Get(),
              [this](const Game::IBonus& b, bool isEnabled) { OnBonusStateChange(b, isEnabled); });
  // The press learns the present factor at once, not a frame later.
  SetSpeedMultiplier(speedMultiplier);
  rawProgressDecreaseCoroutine = StartCoroutine(RawProgressDecrease());
}

void Boostmeter::OnDisable() {
  if (TapSource* taps = touchArea.Get()) taps->Taps().Unsubscribe(tapToken);
  tapToken = {};
  bonus.Stop();
  if (rawProgressDecreaseCoroutine) StopCoroutine(rawProgressDecreaseCoroutine);
  rawProgressDecreaseCoroutine = {};
  if (disappearingWithDelayCoroutine) StopCoroutine(disappearingWithDelayCoroutine);
  disappearingWithDelayCoroutine = {};
  // Nothing drives the factor while the gauge is off, so nothing may stay sped up by it; a bonus
  // that ends meanwhile would never be heard.
  isBonusEnabled = false;
  SetSpeedMultiplier(1);
}

}  // namespace UI::Boosters

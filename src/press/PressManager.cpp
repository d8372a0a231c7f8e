/*
 * Puts the active variant's press into play and connects it to the rest of the game.
 * SetCurrentPress, run from Awake, swaps the press and passes its strikes on through the manager's
 * own PressCrush. Boost meter changes go to the press's speed factor, while Suspend and Resume
 * ramp its separate multiplier cell, so neither overwrites the other.
 */
#include "press/PressManager.h"

#include "core/IncomeFactorEvents.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/data/DataIssues.h"
#include "press/PressVariationsSettings.h"
#include "runtime/ObjectPool.h"

#include <algorithm>

namespace Game::Press {

void PressManager::Validate(platform::DataIssues& issues) const {
  // An unset bonusView is not reported, as the field is optional.
  if (const platform::SceneObject* object = bonusView.Get(); object && !FindBonusSource(*object))
    issues.Add("bonusView", "no component of this object announces bonus states");
}

void PressManager::Awake() { SetCurrentPress(); }

void PressManager::OnEnable() {
  if (UI::Boosters::Boostmeter* meter = boostmeter.Get())
    boostmeterToken = meter->MultiplierChange.Subscribe([this](float multiplier) { OnMultiplierChange(multiplier); });
}

void PressManager::OnDisable() {
  if (UI::Boosters::Boostmeter* meter = boostmeter.Get()) meter->MultiplierChange.Unsubscribe(boostmeterToken);
  boostmeterToken = {};
}

void PressManager::SetCurrentPress() {
  if (PressController* press = currentPress.Get()) {
    // Done before the press goes back to the pool; otherwise it would keep its old relay and
    // report each strike twice once it was pulled and subscribed again.
    press->PressCrush.Unsubscribe(crushToken);
    Utilities::ObjectPool::Push(press);
  }
  currentPress = nullptr;
  crushToken = {};

  const PressVariation* variation =
      pressVariationsSettings ? pressVariationsSettings->CurrentPressVariation() : nullptr;
  PressController* pressTemplate = variation ? variation->Press() : nullptr;
  if (!pressTemplate) {
    platform::Log::Info("PressManager: the active press variant has no press; nothing will strike.");
    return;
  }
  PressController* press = Utilities::ObjectPool::PullOrCreate(pressTemplate);
  if (!press) return;
  platform::SceneObject& object = press->Object();
  object.SetParent(world.Get(), false);
  object.GetTransform().SetLocalPosition(pressTemplate->Object().GetTransform().LocalPosition());
  // Captures a handle instead of this, so a press that outlives the manager finds it gone rather
  // than calling through a dangling pointer.
  crushToken = press->PressCrush.Subscribe([manager = platform::Handle<PressManager>(this)](float force) {
    if (PressManager* m = manager.Get()) m->PressCrush.Raise(force);
  });
  press->Initialize(bonusView.Get(), bgFlashMaker.Get(), variation);
  // A new press starts at factor 0 and would stand still until the meter next changes.
  const UI::Boosters::Boostmeter* meter = boostmeter.Get();
  press->SetSpeedMultiplier(meter ? meter->SpeedMultiplier() : 1.0f);
  currentPress = press;
}

void PressManager::OnMultiplierChange(float multiplier) {
  if (PressController* press = currentPress.Get()) press->SetSpeedMultiplier(multiplier);
}

void PressManager::Suspend() {
  // A repeat would otherwise restart the ramp from its present value with the full duration.
  if (isSuspended) return;
  isSuspended = true;
  StartChange(0, SuspendTime);
}

void PressManager::Resume() {
  if (!isSuspended) return;
  isSuspended = false;
  StartChange(1, ResumeTime);
}

void PressManager::StartChange(float to, float duration) {
  if (changeSpeedMultiplierRoutine) StopCoroutine(changeSpeedMultiplierRoutine);
  changeSpeedMultiplierRoutine = {};
  PressController* press = currentPress.Get();
  if (!press || !IsActiveAndEnabled()) return;
  changeSpeedMultiplierRoutine = StartCoroutine(ChangeMultiplier(press->Multiplier(), to, duration));
}

// Holds the cell itself, not the press, so a press gone meanwhile leaves nothing dangling.
platform::Routine PressManager::ChangeMultiplier(Utilities::Reference<float> multiplier, float to, float duration) {
  // Starts from the present value, so a reversal halfway does not jump. Resuming at 0.4 gives 0.7
  // after half of ResumeTime.
  const float from = multiplier.Value();
  const platform::Clock& clock = GetEngine().Time();
  float elapsed = 0;
  while (elapsed < duration) {
    co_await platform::NextFrame{};
    elapsed = std::min(duration, elapsed + clock.DeltaTime());
    // The last step writes the goal itself, so rounding cannot leave the press creeping at almost
    // 0 or running just under 1.
    multiplier.Value() = elapsed >= duration ? to : from + (to - from) * elapsed / duration;
  }
}

}  // namespace Game::Press

/*
 * Runs a press as a chain of strokes: MovePress starts MoveRoutine, whose arrival calls
 * OnStrokeArrived, which raises PressCrush after a down stroke and then has PressStopMoving start
 * the opposite one. The parts share one progress, currentT, a position on the time axis of the
 * current stroke's curve that is converted to the other curve at each turn. Ore contact replaces
 * the running down stroke with one that has its own duration and an earlier end. Initialize has to
 * come before Start, which otherwise leaves the press at rest.
 */
#include "press/PressController.h"

#include "audio/AudioSourceListener.h"
#include "audio/SoundSettings.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/data/DataIssues.h"
#include "press/BgFlashMaker.h"
#include "press/PressVariation.h"
#include "runtime/AnimationCurveUtils.h"

#include <algorithm>
#include <cmath>

namespace Game::Press {

using ::UI::ListItems::Upgrades::Piece::Press::PressUpgradeType;
using Utilities::AnimationCurveUtils;

void PressController::Validate(platform::DataIssues& issues) const {
  // Reads the configured direction, not IsMovable, which is settled only when the parts are
  // initialized in Start. An empty list is reported too, since none_of is true for it.
  if (std::none_of(pressParts.begin(), pressParts.end(),
                   [](const PressPart& part) { return part.GetMoveDirection() != MoveDirection::None; }))
    issues.Add("pressParts", "no part moves, so the press would never strike");
  if (boostersSettings && !dynamic_cast<IBoosterMultiplierSource*>(boostersSettings))
    issues.Add("boostersSettings", "this settings asset announces no booster multipliers");
}

void PressController::Initialize(platform::SceneObject* bonusView, BgFlashMaker* bgFlashMaker,
                                 const PressVariation* pressSettings) {
  // Has to come before the new view is stored: SubscribeBonus does nothing while a subscription is
  // active, so the press would go on listening to the old view.
  UnsubscribeBonus();
  this->bonusView = bonusView;
  this->bgFlashMaker = bgFlashMaker;
  this->pressSettings = pressSettings;
  pressPowerMultiplier = 1;
  boosterSpeedMultiplier = 1;
  isBonusEnabled = false;
  if (IsActiveAndEnabled()) SubscribeBonus();
}

void PressController::SetBoostersSettings(platform::SettingsAsset* value) {
  UnsubscribeBoosters();
  boostersSettings = value;
  if (IsActiveAndEnabled()) SubscribeBoosters();
}

void PressController::OnEnable() {
  // Tokens are stored in the order of the parts, because OnDisable pairs the two lists by index.
  partTokens.clear();
  for (PressPart& part : pressParts)
    partTokens.push_back(
        part.PressPartCollidedWithOre.Subscribe([this](PressPart& touched) { OnPressPartCollidedWithOre(touched); }));
  SubscribeBoosters();
  // Listening to the bonus view is set up by Initialize; a press switched off and on again
  // takes it up again, and carries on with its stroke.
  SubscribeBonus();
  // On the first enabling started is still false: the parts have no start positions yet, so the
  // first stroke is left to Start.
  if (started && pressSettings)
    MovePress(UpgradeValue(isMovingDown ? PressUpgradeType::PressSpeedDown : PressUpgradeType::PressSpeedUp),
              isMovingDown, 1);
}

void PressController::Start() {
  started = true;
  // Records where each part rests as the origin of its strokes, so it has to happen before the
  // first MovePress.
  for (PressPart& part : pressParts) part.Initialize();
  if (!pressSettings) {
    platform::Log::Warning("PressController \"{}\": no press variant was handed to it; the press stays at rest.",
                           Object().Name());
    return;
  }
  MovePress(UpgradeValue(PressUpgradeType::PressSpeedDown), true, 1);
}

void PressController::OnDisable() {
  for (std::size_t i = 0; i < pressParts.size() && i < partTokens.size(); ++i)
    pressParts[i].PressPartCollidedWithOre.Unsubscribe(partTokens[i]);
  partTokens.clear();
  UnsubscribeBonus();
  UnsubscribeBoosters();
  // Hosted routines stop with the component; the handle is only forgotten here.
  currentMovingRoutine = {};
}

void PressController::OnDestroy() {
  // Switching off drops only the press's own subscriptions to its parts; the parts stay attached
  // to their collision forwarders until this point.
  for (PressPart& part : pressParts) part.Release();
}

// Gives 0 when there is no variant or no such upgrade. As a stroke time that is raised to the
// variant's minimum in MoveRoutine; as a strength it makes a strike of force 0.
float PressController::UpgradeValue(PressUpgradeType type) const {
  if (!pressSettings) return 0;
  const auto upgrade = pressSettings->GetCurrentUpgrade(type);
  return upgrade ? upgrade->Value() : 0;
}

void PressController::MovePress(float time, bool isMoveDown, float destinationT) {
  isMovingDown = isMoveDown;
  if (currentMovingRoutine) StopCoroutine(currentMovingRoutine);
  currentMovingRoutine = {};
  if (!pressSettings || !IsActiveAndEnabled()) return;
  // Without this check the progress would still advance and raise strikes while nothing moves.
  if (std::none_of(pressParts.begin(), pressParts.end(), [](const PressPart& p) { return p.IsMovable(); })) return;
  // The first step runs at once and may already arrive and start the next stroke, whose handle
  // must not be overwritten by this one's.
  const platform::RoutineHandle handle = StartCoroutine(MoveRoutine(isMoveDown, time, destinationT));
  if (!currentMovingRoutine) currentMovingRoutine = handle;
}

platform::Routine PressController::MoveRoutine(bool isMoveDown, float time, float destinationT) {
  // Both the time and the speed are limited by the minimum. With a time of 1.2 and a minimum of
  // 0.3, maxMultiplier is 4, so a factor of 6 counts as 4 and a whole stroke still takes 0.3
  // seconds. A time below the minimum is raised to it, which leaves a cap of 1.
  const float minTime = pressSettings->MinPressMoveTime();
  time = std::max(time, minTime);
  const float maxMultiplier = time / minTime;
  const platform::AnimationCurve& curve =
      isMoveDown ? pressSettings->PressMoveDownCurve() : pressSettings->PressMoveUpCurve();
  // The stroke's end points, taken once at its start. Only one stroke runs at a time: the next
  // one starts after this one has taken its last step.
  strokeWays.clear();
  for (const PressPart& part : pressParts) {
    // Fixed parts get an entry as well, so that strokeWays and pressParts keep matching indices in
    // the loop below.
    const platform::Vector3 target = part.IsMovable() ? part.TargetPosition() : part.InitialPosition();
    strokeWays.push_back(isMoveDown ? StrokeWay{part.InitialPosition(), target}
                                    : StrokeWay{target, part.InitialPosition()});
  }
  const platform::Clock& clock = GetEngine().Time();
  for (;;) {
    // Checked before each step, so the final position stays for a frame before the stroke ends,
    // and a stroke that begins at its destination arrives without moving.
    if (std::abs(currentT - destinationT) <= 0.001f) {
      OnStrokeArrived();
      co_return;
    }
    // The factors multiply, so a 0 from either the boost meter or the suspension holds the press
    // in place while the routine keeps waiting.
    const float factor = std::min(maxMultiplier, speedMultiplier * boosterSpeedMultiplier * multiplier.Value());
    // At factor 2, a time of 1.2 and a frame of 0.03, progress grows by 0.05. The min prevents
    // overshoot, and it also pulls progress back in one step if the destination lies behind it.
    currentT = std::min(destinationT, currentT + clock.DeltaTime() * factor / time);
    const float along = std::clamp(curve.Evaluate(currentT), 0.0f, 1.0f);
    for (std::size_t i = 0; i < pressParts.size(); ++i)
      if (pressParts[i].IsMovable())
        pressParts[i].SetPosition(platform::Vector3::Lerp(strokeWays[i].from, strokeWays[i].to, along));
    co_await platform::NextFrame{};
  }
}

void PressController::OnStrokeArrived() {
  // This runs inside the arriving routine. Forgetting the handle first keeps MovePress from
  // stopping the routine that is calling it, and lets the outer MovePress see whether a next
  // stroke has stored its own handle.
  currentMovingRoutine = {};
  if (isMovingDown) {
    if (isBonusEnabled)
      if (Game::Audio::AudioSourceListener* boost =
              Game::Audio::SoundSettings::Source(Game::Audio::SoundType::BoostSpeed))
        boost->PlayOneShot();
    PressCrush.Raise(UpgradeValue(PressUpgradeType::PressStrength) * pressPowerMultiplier);
    // A listener may have switched the press off.
    if (!IsActiveAndEnabled()) return;
    // Read again after the event, since a listener may have changed the bonus state.
    if (isBonusEnabled)
      if (BgFlashMaker* flash = bgFlashMaker.Get()) flash->MakeFlash();
  }
  PressStopMoving();
}

void PressController::PressStopMoving() {
  // Rearms the ore contact, so the next down stroke can be slowed again.
  beginToCrush = false;
  const platform::AnimationCurve& current =
      isMovingDown ? pressSettings->PressMoveDownCurve() : pressSettings->PressMoveUpCurve();
  // Down strokes measure from the resting place and up strokes from the target. A press stopped by
  // ore at 0.7 of the way down is therefore at 0.3 of the way up, and the up curve is searched for
  // the time that gives 0.3.
  const platform::AnimationCurve& opposite =
      isMovingDown ? pressSettings->PressMoveUpCurve() : pressSettings->PressMoveDownCurve();
  // The same place on the opposite curve, so the parts do not jump.
  currentT = AnimationCurveUtils::EvaluateTime(opposite, 1 - current.Evaluate(currentT));
  MovePress(UpgradeValue(isMovingDown ? PressUpgradeType::PressSpeedUp : PressUpgradeType::PressSpeedDown),
            !isMovingDown, 1);
}

// Only the first contact of a down stroke counts; beginToCrush shuts out later ones, from this
// part or another, until the stroke ends.
void PressController::OnPressPartCollidedWithOre(PressPart& part) {
  // A part that never moves has no progress to stop at.
  if (!isMovingDown || beginToCrush || !part.IsMovable() || !pressSettings) return;
  beginToCrush = true;
  const platform::Vector3 position = part.Position();
  const platform::Vector3 target = part.TargetPosition();
  // For a downward part at y 5 with its target at y 1 and a factor of 0.25, the aim is y 4.
  platform::Vector3 aim = position + (target - position) * pressSettings->PressPushYOffsetPercent();
  // Keep the stop at least the minimum short of the target, measured back along the travel
  // (for a downward part: in y, above the target).
  const platform::Vector3 back{-part.Direction().x, -part.Direction().y, 0};
  const float shortOfTarget = (aim.x - target.x) * back.x + (aim.y - target.y) * back.y;
  const float minimum = pressSettings->MinUpperPressDistFromLowerPart();
  // In that example the aim is 3 short of the target; with a minimum of 3.5 it moves back by 0.5
  // to y 4.5.
  if (shortOfTarget < minimum) aim += back * (minimum - shortOfTarget);
  // The upgrade value is a duration, so a multiplier above 1 slows the stroke. GetT gives the
  // share of the way, which the down curve turns into the time MovePress expects.
  MovePress(UpgradeValue(PressUpgradeType::PressSpeedDown) * pressSettings->PressCrushSlowDownSpeedMultiplier(), true,
            AnimationCurveUtils::EvaluateTime(pressSettings->PressMoveDownCurve(), part.GetT(aim)));
}

void PressController::OnChangeBoosterTypeMutiplier(BoosterType boosterType, float multiplier, float /*time*/,
                                                   bool isEnabled) {
  if (boosterType != BoosterType::GameSpeed) return;
  // The end of a booster restores 1, whatever multiplier comes with the announcement.
  boosterSpeedMultiplier = isEnabled ? multiplier : 1;
}

void PressController::OnBonusStateChange(const IBonus& bonus, bool isEnabled) {
  if (bonus.GetBonusType() != BonusType::SpeedBoost) return;
  isBonusEnabled = isEnabled;
  pressPowerMultiplier = isEnabled ? bonus.GetPressPowerMultiplier() : 1;
}

void PressController::SubscribeBonus() {
  // Both Initialize and OnEnable come here, so an active subscription is left as it is.
  if (bonuses.Active()) return;
  bonuses.Start(TypeName, bonusView.Get(),
                [this](const IBonus& bonus, bool isEnabled) { OnBonusStateChange(bonus, isEnabled); });
}

void PressController::UnsubscribeBonus() { bonuses.Stop(); }

void PressController::SubscribeBoosters() {
  if (boosters.Active()) return;
  boosters.Start(TypeName, boostersSettings, [this](BoosterType type, float multiplier, float time, bool isEnabled) {
    OnChangeBoosterTypeMutiplier(type, multiplier, time, isEnabled);
  });
}

void PressController::UnsubscribeBoosters() { boosters.Stop(); }

}  // namespace Game::Press

/*
 * Keeps a list of the badges now on show and lays them out as a vertical stack. While enabled it
 * listens to the boosters' change event; an enabling change restarts the badge of that type or
 * pulls a new one from the pool, and a disabling change fades the badge out and returns it. After
 * a badge is added or removed, UpdatePositions compares the slot stored in each entry with its
 * place in the list and slides those that differ.
 */
#include "ui/BoosterIndicatorsManager.h"

#include "platform/SceneObject.h"
#include "platform/data/DataIssues.h"
#include "platform/ui/RectTransform.h"
#include "progression/BoostersSettings.h"
#include "progression/ButtonsSettings.h"
#include "runtime/ColorAnimation.h"
#include "runtime/ObjectPool.h"
#include "runtime/TransformUtils.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace UI {

using Utilities::TransformUtils;
using Utilities::AlphaAnimation::ColorAnimation;

void BoosterIndicatorsManager::Validate(platform::DataIssues& issues) const {
  auto time = [&](std::string_view field, float value) {
    // The comparison rejects NaN and negative times, and isfinite rejects infinity; the offset and
    // spacing below may be negative.
    if (!(std::isfinite(value) && value >= 0))
      issues.Add(field, fmt::format("must be 0 or more seconds, got {}", value));
  };
  time("indicatorAppearTime", indicatorAppearTime);
  time("indicatorDissapearTime", indicatorDissapearTime);
  if (!std::isfinite(indicatorAppearOffset)) issues.Add("indicatorAppearOffset", "must be a finite number");
  if (!std::isfinite(spacing)) issues.Add("spacing", "must be a finite number");
}

void BoosterIndicatorsManager::SetReferences(BoosterIndicator* indicatorTemplate,
                                             Settings::UI::Tabs::BoostersSettings* boosters,
                                             const Settings::UI::Tabs::ButtonsSettings* buttons) {
  boosterIndicatorTemplate = indicatorTemplate;
  boostersSettings = boosters;
  buttonsSettings = buttons;
}

void BoosterIndicatorsManager::SetTiming(float appearTime, float disappearTime, float appearOffset,
                                         float spacingBetween) {
  indicatorAppearTime = appearTime;
  indicatorDissapearTime = disappearTime;
  indicatorAppearOffset = appearOffset;
  spacing = spacingBetween;
}

void BoosterIndicatorsManager::Awake() {
  // At most one badge per booster type: the list never grows during play.
  currentActiveBoosterIndicators.reserve(4);
}

void BoosterIndicatorsManager::OnEnable() {
  // The flag keeps a repeated enable from subscribing twice, which would handle each change two
  // times.
  if (!boostersSettings || subscribed) return;
  boostersToken = boostersSettings->ChangeBoosterTypeMutiplier().Subscribe(
      [this](Game::BoosterType type, float multiplier, float time, bool isEnabled) {
        OnChangeBoosterTypeMutiplier(type, multiplier, time, isEnabled);
      });
  subscribed = true;
}

void BoosterIndicatorsManager::OnDisable() {
  if (boostersSettings && subscribed) boostersSettings->ChangeBoosterTypeMutiplier().Unsubscribe(boostersToken);
  subscribed = false;
}

std::string_view BoosterIndicatorsManager::IconOf(Game::BoosterType type) const {
  if (buttonsSettings)
    for (const auto& entry : buttonsSettings->ButtonItemsBoosters())
      if (entry.BoosterType() == type) return entry.UpgradeImage();
  // No settings or no entry for the type gives an empty sprite name.
  return {};
}

void BoosterIndicatorsManager::OnChangeBoosterTypeMutiplier(Game::BoosterType type, float multiplier, float time,
                                                            bool isEnabled) {
  auto shown = std::find_if(currentActiveBoosterIndicators.begin(), currentActiveBoosterIndicators.end(),
                            [type](const IndicatorContainer& c) { return c.BoosterType == type; });
  if (isEnabled) {
    if (shown != currentActiveBoosterIndicators.end()) {
      // The type runs on (restarted, or another booster of it took over): the badge keeps its
      // place and counts the new time.
      if (BoosterIndicator* indicator = shown->Indicator.Get())
        indicator->StartBoosterIndicator(time, multiplier, IconOf(type));
      // No entry was added, removed or moved, so the layout is left as it is.
      return;
    }
    BoosterIndicator* source = boosterIndicatorTemplate.Get();
    if (!source) return;
    BoosterIndicator* indicator = Utilities::ObjectPool::PullOrCreate(source);
    platform::SceneObject& object = indicator->Object();
    object.SetParent(&Object(), false);
    object.GetTransform().SetLocalScale({1, 1, 1});
    indicator->StartBoosterIndicator(time, multiplier, IconOf(type));
    // Alpha goes to 0 first so that the timed fade runs from transparent to opaque.
    ColorAnimation::AnimateAlpha(*indicator, 0.0f);
    ColorAnimation::AnimateAlpha(*indicator, 1.0f, indicatorAppearTime);
    // Index -1 marks a badge not placed yet, which makes UpdatePositions start it at the appear
    // offset.
    currentActiveBoosterIndicators.push_back({indicator, type, -1});
  } else {
    if (shown == currentActiveBoosterIndicators.end()) return;
    if (BoosterIndicator* indicator = shown->Indicator.Get()) {
      // Ends a slide still under way, so the badge fades where it stands.
      TransformUtils::StopAllTransformCoroutines(indicator->Object());
      ColorAnimation::AnimateAlpha<BoosterIndicator>(*indicator, 0.0f, indicatorDissapearTime,
                                                     [](BoosterIndicator* faded) {
                                                       // The badge goes back to the pool when the fade is
                                                       // over; pushed earlier, it could be reused while
                                                       // still fading.
                                                       if (faded) Utilities::ObjectPool::Push(faded);
                                                     });
    }
    // The entry goes at once, not after the fade: the badges below close up meanwhile, and a type
    // enabled again gets a new entry.
    currentActiveBoosterIndicators.erase(shown);
  }
  UpdatePositions();
}

void BoosterIndicatorsManager::UpdatePositions() {
  const platform::ui::RectTransform* own = platform::ui::RectTransform::Of(Object());
  const float height = own ? own->Size().y : 0;
  for (std::size_t i = 0; i < currentActiveBoosterIndicators.size(); ++i) {
    IndicatorContainer& container = currentActiveBoosterIndicators[i];
    const int index = static_cast<int>(i);
    // A badge already in or sliding to its slot is left alone. When the first of three goes, the
    // others move from 1 to 0 and from 2 to 1.
    if (container.PositionIndex == index) continue;
    BoosterIndicator* indicator = container.Indicator.Get();
    if (!indicator) continue;
    const float indicatorHeight = indicator->Size().y;
    // Slots count down from the top edge, with y measured from the middle: height 100, badge
    // height 20 and spacing 8 give 40, 12 and -16.
    const float y = (height - indicatorHeight) / 2 - (indicatorHeight + spacing) * static_cast<float>(i);
    // With the default offset of 40, a new badge for slot y 12 starts at 52 and slides to 12.
    if (container.PositionIndex < 0) indicator->SetPosition({0, y + indicatorAppearOffset, 0});
    platform::SceneObject& object = indicator->Object();
    // The slide runs on the transform; its local y differs from the anchored y by the anchors' offset.
    const float localTarget = object.GetTransform().LocalPosition().y + (y - indicator->Position().y);
    // The former slide must end first, or two slides would write the same y.
    TransformUtils::StopAllTransformCoroutines(object);
    TransformUtils::MoveLocalPositionY(object, localTarget, indicatorAppearTime, indicatorAppearCurve);
    container.PositionIndex = index;
  }
}

}  // namespace UI

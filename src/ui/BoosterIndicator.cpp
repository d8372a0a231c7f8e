/*
 * Drives one booster badge: starting it stores the callback, starts the countdown and writes the
 * multiplier and icon, and disabling it stops the countdown. The parts are reached through handles
 * and skipped when absent, so a badge lacking one still shows the others.
 */
#include "ui/BoosterIndicator.h"

#include "platform/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "progression/BoosterListItem.h"

#include <utility>

namespace UI {

void BoosterIndicator::SetParts(platform::ui::Image* icon, platform::ui::Text* multiplier,
                                Utilities::Timer* countdown) {
  iconImage = icon;
  multiplierText = multiplier;
  timer = countdown;
}

void BoosterIndicator::StartBoosterIndicator(float time, float multiplier, std::string_view icon,
                                             std::function<void()> callback) {
  elapsedCallback = std::move(callback);
  if (Utilities::Timer* countdown = timer.Get()) {
    countdown->StartTimer(time, Utilities::Timer::OutputType::All);
    if (elapsedCallback)
      countdown->Elapsed.Subscribe([this] {
        // Reads the member when the time is up, so the callback of the latest start is the one
        // called.
        if (elapsedCallback) elapsedCallback();
      });
  }
  if (platform::ui::Text* text = multiplierText.Get())
    text->SetText(ListItems::Booster::BoosterListItem::NumberText(multiplier) + "x");
  if (platform::ui::Image* image = iconImage.Get()) image->SetSprite(icon);
}

platform::Vector3 BoosterIndicator::Position() const {
  // An object without a rectangle reads as zero here, while SetPosition insists on one through
  // Require.
  const platform::ui::RectTransform* rect = platform::ui::RectTransform::Of(Object());
  const platform::Vector2 anchored = rect ? rect->AnchoredPosition() : platform::Vector2{};
  return {anchored.x, anchored.y, 0};
}

void BoosterIndicator::SetPosition(platform::Vector3 value) {
  platform::ui::RectTransform::Require(Object()).SetAnchoredPosition({value.x, value.y});
}

platform::Vector2 BoosterIndicator::Size() const {
  const platform::ui::RectTransform* rect = platform::ui::RectTransform::Of(Object());
  return rect ? rect->Size() : platform::Vector2{};
}

void BoosterIndicator::OnDisable() {
  if (Utilities::Timer* countdown = timer.Get()) countdown->StopTimer();
}

}  // namespace UI

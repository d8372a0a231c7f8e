/*
 * Shows an upgrade item and runs its countdown. Initialize subscribes to the item, whose request
 * reaches StartTimer; that hides the price and picture and starts the timer. When the timer
 * elapses, both are shown again and Refresh brings the button up to date.
 */
#include "ui/BottomList/UpgradeButton.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/ListItem.h"
#include "runtime/Timer.h"

#include <array>
#include <utility>

namespace UI::BottomList::Buttons {

namespace {

// Items name their countdown format by member name; an unknown name counts whole seconds.
Utilities::Timer::OutputType OutputTypeNamed(std::string_view name) {
  using T = Utilities::Timer::OutputType;
  constexpr std::array<std::pair<std::string_view, T>, 3> names{
      {{"All", T::All}, {"Seconds", T::Seconds}, {"Adaptive", T::Adaptive}}};
  // The match is exact: "Adaptive" is found, while "adaptive" logs the warning and counts seconds.
  for (const auto& [n, t] : names)
    if (n == name) return t;
  platform::Log::Warning("UpgradeButton: unknown countdown format \"{}\", counting seconds.", name);
  return T::Seconds;
}

}  // namespace

void UpgradeButton::Initialize(ListItems::ListItem& item, TabController& tab) {
  // A reused button leaves its previous item first, or that item would go on starting this
  // button's timer. timerItem remembers which item the token belongs to.
  if (timerItem) timerItem->UnsubscribeStartTimer(startTimerToken);
  ButtonBase::Initialize(item, tab);
  timerItem = &item;
  startTimerToken =
      item.SubscribeStartTimer([this](float initialTime, float time) { return StartTimer(initialTime, time); });
}

void UpgradeButton::OnDestroy() {
  if (timerItem) timerItem->UnsubscribeStartTimer(startTimerToken);
  timerItem = nullptr;
  ButtonBase::OnDestroy();
}

bool UpgradeButton::IsTimerRunning() const {
  const Utilities::Timer* t = timer.Get();
  return t && t->IsActivated();
}

void UpgradeButton::Refresh() {
  ButtonBase::Refresh();
  if (!listItem) return;
  const ListItems::ListItem& item = *listItem;
  SetText(upgradeName, item.UpgradeName());
  SetText(level, item.LevelText());

  if (item.IsLevelLocked()) {
    ShowLevelLockedPrice(levelLockImage.Get());
    SetText(upgradeValue, "");
  } else {
    ShowPrice(levelLockImage.Get());
    SetText(upgradeValue, item.ValueText());
  }

  bool pictureShown = false;
  if (platform::ui::Image* picture = upgradeButtonImage.Get()) {
    const std::string_view sprite = BuyPictureSprite(lockSprite);
    picture->SetSprite(sprite);
    // Refresh can run in the middle of a countdown, so the timer is checked here to keep the
    // picture hidden.
    pictureShown = !sprite.empty() && !IsTimerRunning() && item.IsAvailable();
    picture->Object().SetActive(pictureShown);
  }
  AlignPrice(pictureShown);
}

void UpgradeButton::SetPriceAndPictureShown(bool shown) {
  if (platform::ui::Image* picture = upgradeButtonImage.Get()) picture->Object().SetActive(shown);
  if (platform::ui::HorizontalLayoutGroup* prices = priceContainer.Get()) prices->Object().SetActive(shown);
}

Utilities::Timer* UpgradeButton::StartTimer(float initialTime, float time) {
  Utilities::Timer* t = timer.Get();
  // Tested before anything is hidden, so a refused countdown leaves the price as it was.
  if (!t || !listItem) {
    platform::Log::Warning("UpgradeButton \"{}\": no timer for the countdown of its item.", Object().Name());
    return nullptr;
  }
  SetPriceAndPictureShown(false);
  // Has to come before the subscription below, which a later start would drop.
  t->StartTimer(initialTime, listItem->TimerAdditionalOutputString(), OutputTypeNamed(listItem->TimerOutputType()));
  t->SetCurrentTime(time);
  // Every start drops the timer's earlier subscribers, so this is the only one.
  t->Elapsed.Subscribe([this] {
    // Switches both on regardless of the item; Refresh follows to hide the picture again if it has
    // no sprite or the item is unavailable.
    SetPriceAndPictureShown(true);
    Refresh();
  });
  return t;
}

}  // namespace UI::BottomList::Buttons

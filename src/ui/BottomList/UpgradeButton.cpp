#include "ui/BottomList/UpgradeButton.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/ListItem.h"
#include "runtime/ColorAnimation.h"
#include "runtime/Timer.h"

#include <fmt/format.h>

#include <array>
#include <utility>

namespace UI::BottomList::Buttons {

using Utilities::AlphaAnimation::ColorAnimation;

namespace {

constexpr float LockShowTime = 0.1f;
constexpr float LockHideTime = 0.2f;

// Items name their countdown format by member name; an unknown name counts whole seconds.
Utilities::Timer::OutputType OutputTypeNamed(std::string_view name) {
  using T = Utilities::Timer::OutputType;
  constexpr std::array<std::pair<std::string_view, T>, 3> names{
      {{"All", T::All}, {"Seconds", T::Seconds}, {"Adaptive", T::Adaptive}}};
  for (const auto& [n, t] : names)
    if (n == name) return t;
  platform::Log::Warning("UpgradeButton: unknown countdown format \"{}\", counting seconds.", name);
  return T::Seconds;
}

}  // namespace

std::string UpgradeButton::LevelLockText(int lockLevel) { return fmt::format("lvl {}", lockLevel); }

void UpgradeButton::Initialize(ListItems::ListItem& item, TabController& tab) {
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

  const bool levelLocked = item.IsLevelLocked();
  if (levelLocked) {
    ShowLock();
    if (platform::ui::Image* price = priceImage.Get()) {
      price->SetSprite("");
      price->Object().SetActive(false);
    }
    SetText(upgradePrice, LevelLockText(item.CurrentLockLevel()));
    SetText(upgradeValue, "");
  } else {
    HideLock();
    if (platform::ui::Image* price = priceImage.Get()) {
      const std::string_view sprite = item.PriceImage();
      price->SetSprite(sprite);
      price->Object().SetActive(!sprite.empty());
    }
    SetText(upgradePrice, item.PriceText());
    SetText(upgradeValue, item.ValueText());
  }

  bool pictureShown = false;
  if (platform::ui::Image* picture = upgradeButtonImage.Get()) {
    const std::string_view sprite = item.IsLocked() || levelLocked ? std::string_view(lockSprite) : item.ButtonImage();
    picture->SetSprite(sprite);
    pictureShown = !sprite.empty() && !IsTimerRunning() && item.IsAvailable();
    picture->Object().SetActive(pictureShown);
  }
  if (platform::ui::HorizontalLayoutGroup* prices = priceContainer.Get()) {
    prices->SetChildAlignment(pictureShown ? platform::ui::TextAnchor::MiddleRight
                                           : platform::ui::TextAnchor::MiddleCenter);
    // Without the picture the price stands in the middle of the button, not of the room beside it.
    platform::ui::Padding padding = initialPricePadding;
    if (!pictureShown) padding.left = padding.right;
    prices->SetPadding(padding);
  }
}

void UpgradeButton::ShowLock() {
  platform::ui::Image* lock = levelLockImage.Get();
  if (!lock || lock->Object().ActiveSelf()) return;
  lock->Object().SetActive(true);
  ColorAnimation::AnimateAlpha(*lock, 1.0f, LockShowTime);
}

void UpgradeButton::HideLock() {
  platform::ui::Image* lock = levelLockImage.Get();
  if (!lock || !lock->Object().ActiveSelf()) return;
  ColorAnimation::AnimateAlpha<platform::ui::Image>(*lock, 0.0f, LockHideTime, [](platform::ui::Image* faded) {
    if (faded) faded->Object().SetActive(false);
  });
}

void UpgradeButton::SetPriceAndPictureShown(bool shown) {
  if (platform::ui::Image* picture = upgradeButtonImage.Get()) picture->Object().SetActive(shown);
  if (platform::ui::HorizontalLayoutGroup* prices = priceContainer.Get()) prices->Object().SetActive(shown);
}

Utilities::Timer* UpgradeButton::StartTimer(float initialTime, float time) {
  Utilities::Timer* t = timer.Get();
  if (!t || !listItem) {
    platform::Log::Warning("UpgradeButton \"{}\": no timer for the countdown of its item.", Object().Name());
    return nullptr;
  }
  SetPriceAndPictureShown(false);
  t->StartTimer(initialTime, listItem->TimerAdditionalOutputString(), OutputTypeNamed(listItem->TimerOutputType()));
  t->SetCurrentTime(time);
  // Every start drops the timer's earlier subscribers, so this is the only one.
  t->Elapsed.Subscribe([this] {
    SetPriceAndPictureShown(true);
    Refresh();
  });
  return t;
}

}  // namespace UI::BottomList::Buttons

#pragma once

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "progression/ButtonItem.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Utilities {
class Timer;
}
namespace Settings::UI::Tabs {
class ButtonsSettings;
}

namespace UI::ListItems {

// Something the player can buy or trigger from the bottom list. The list talks to items only
// through these questions and the click, so a new kind of item needs no change there.
class ListItem : public ButtonItem {
 public:
  // (initial time, current time) in seconds -> the countdown the row started.
  using StartTimerHandler = std::function<Utilities::Timer*(float initialTime, float time)>;

  // Raised whenever anything the item's row shows may have changed.
  platform::Event<>& Refresh() { return refresh; }
  // The row showing the item starts countdowns for it; in practice it is the one subscriber.
  platform::EventToken SubscribeStartTimer(StartTimerHandler handler);
  void UnsubscribeStartTimer(platform::EventToken& token);

  // The row button that currently displays the item (set by that button when it binds).
  void SetButton(platform::Component* rowButton) { button = rowButton; }

  // Called after every click with the name of the row's scene object.
  virtual void SendWatchReward(const std::string& name);
  // False hides the row altogether.
  virtual bool IsEnabled() const { return true; }
  virtual std::string LevelText() const = 0;
  virtual std::string ValueText() const = 0;
  // Empty: the row centres its button picture instead of placing it beside the price.
  virtual std::string PriceText() const = 0;
  // False hides the purchase button picture (at the last level, for example).
  virtual bool IsAvailable() const = 0;
  // The player can pay for it now.
  virtual bool IsPurchasable() const = 0;
  // Not unlocked yet: the row shows the lock picture.
  virtual bool IsLocked() const = 0;
  // The player level needed before the next purchase.
  virtual int CurrentLockLevel() const = 0;
  // The key of the item's progress in the store; empty for items that store nothing.
  virtual std::string GetPrefsKey() const = 0;
  // The purchase or action.
  virtual void OnButtonClick() = 0;
  // Copies the item's look from the matching entry of the shared display settings.
  virtual void SetButtonSettings(const Settings::UI::Tabs::ButtonsSettings& buttonsSettings) = 0;

  // The player's level is below CurrentLockLevel.
  bool IsLevelLocked() const;
  void InvokeUIRefresh();
  // Asks the row for a countdown of `time` seconds; null when no row is bound.
  Utilities::Timer* InvokeUIStartTimer(float time);
  Utilities::Timer* InvokeUIStartTimer(float initialTime, float time);

 protected:
  ListItem() = default;
  using ButtonItem::SetButtonSettings;

  // Null while no live row shows the item.
  platform::Component* Button() const { return button.Get(); }
  // A row has just subscribed to StartTimer: from now on a countdown can be shown.
  virtual void OnStartTimerSubscribed() {}

 private:
  struct TimerSlot {
    std::uint64_t id;
    StartTimerHandler handler;
  };

  platform::Event<> refresh;
  std::vector<TimerSlot> startTimer;
  std::uint64_t lastTimerSlot = 0;
  platform::Handle<platform::Component> button;
};

}  // namespace UI::ListItems

#pragma once

#include "ui/BottomList/ButtonBase.h"

#include <string>
#include <string_view>
#include <tuple>
#include "runtime/Timer.h"

namespace UI::BottomList::Buttons {

// The default button: name, level, value and price of an upgrade-like item, a lock over the buy
// button while the player's level is too low, and a countdown for items that run one (it hides
// the price and the buy picture until it elapses).
class UpgradeButton final : public ButtonBase {
 public:
  static constexpr std::string_view TypeName = "UpgradeButton";
  static auto Fields() {
    using platform::Field;
    return std::tuple_cat(
        BaseFields(),
        std::tuple{Field{"timer", &UpgradeButton::timer}, Field{"upgradeName", &UpgradeButton::upgradeName},
                   Field{"level", &UpgradeButton::level}, Field{"levelLockImage", &UpgradeButton::levelLockImage},
                   Field{"lockSprite", &UpgradeButton::lockSprite, platform::FieldUse::Sprite}});
  }

  void SendWatchReward() override {}
  void Initialize(ListItems::ListItem& listItem, TabController& tabController) override;
  void Refresh() override;
  // Answers the item's countdown request; null when the button has no timer.
  Utilities::Timer* StartTimer(float initialTime, float time);
  bool IsTimerRunning() const;

  void OnDestroy() override;

 private:
  void SetPriceAndPictureShown(bool shown);

  platform::Handle<Utilities::Timer> timer;
  platform::Handle<platform::ui::Text> upgradeName;
  platform::Handle<platform::ui::Text> level;
  platform::Handle<platform::ui::Image> levelLockImage;
  std::string lockSprite;

  platform::EventToken startTimerToken;
  ListItems::ListItem* timerItem = nullptr;
};

}  // namespace UI::BottomList::Buttons

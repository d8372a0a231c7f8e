#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/ListItemRow.h"

namespace Utilities {
class MultipleCoroutine;
}
namespace UI::ListItems {
class ListItem;
}
namespace UI::BottomList {
class TabController;
}

namespace UI::BottomList::Buttons {

// One button of the bottom list's row: shows its list item, greys its buy button out while the
// item cannot be bought, pulses it when the item asks for that, and buys through the item's
// OnButtonClick. Whether the row shows it at all follows the item's IsEnabled, checked at every
// Refresh; a change is announced through ButtonStateChange, which the row animates.
//
// The button's own object carries a CanvasGroup (added when missing), so the row fades the whole
// button in and out with one alpha. A purchase shows on the button at once: purchaseFlash (an
// inactive picture over the button) flashes and fades, and the item's picture pops.
class ButtonBase : public ListItems::ListItemRow {
 public:
  static constexpr std::string_view TypeName = "ButtonBase";

  // The price text of a row whose next purchase waits for a player level.
  static std::string LevelLockText(int level);

  // (this button, whether its item became enabled).
  platform::Event<ButtonBase&, bool> ButtonStateChange;
  // After each tap that reached the item.
  platform::Event<> ButtonClick;

  TabController* GetTabController() const { return tabController.Get(); }
  ListItems::ListItem* GetListItem() const { return listItem; }
  // The enabled state last reported.
  bool IsSetEnabled() const { return isSetEnabled; }
  platform::ui::Button* UpgradeButtonControl() const { return upgradeButton.Get(); }
  bool IsPulsing() const;
  platform::ui::Image* RowUpgradeImage() const override { return upgradeImage.Get(); }

  platform::ui::RectTransform& ButtonRect() const;
  // Width and height times its own scale, canvas units.
  platform::Vector2 Size() const;
  platform::Vector2 AnchoredPosition() const;
  void SetAnchoredPosition(platform::Vector2 value);
  platform::Vector3 Position() const;
  void SetPosition(platform::Vector3 value);
  float Alpha() const;
  void SetAlpha(float value);

  // What the button does beyond its item after a tap (rewarded videos of later kinds).
  virtual void SendWatchReward() {}
  // Binds the item: names the object after it, shows or hides itself, listens to the item's
  // Refresh and to taps, and shows the item's picture.
  virtual void Initialize(ListItems::ListItem& listItem, TabController& tabController);
  virtual void Refresh();

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  static auto BaseFields() {
    using platform::Field;
    using platform::FieldUse;
    return std::tuple{Field{"upgradeButton", &ButtonBase::upgradeButton, FieldUse::Required},
                      Field{"priceContainer", &ButtonBase::priceContainer},
                      Field{"upgradeValue", &ButtonBase::upgradeValue},
                      Field{"upgradePrice", &ButtonBase::upgradePrice},
                      Field{"priceImage", &ButtonBase::priceImage},
                      Field{"upgradeButtonImage", &ButtonBase::upgradeButtonImage},
                      Field{"upgradeImage", &ButtonBase::upgradeImage},
                      Field{"purchaseFlash", &ButtonBase::purchaseFlash}};
  }

  ButtonBase();
  ~ButtonBase() override;

  platform::Handle<platform::ui::Button> upgradeButton;
  platform::Handle<platform::ui::HorizontalLayoutGroup> priceContainer;
  platform::Handle<platform::ui::Text> upgradeValue;
  platform::Handle<platform::ui::Text> upgradePrice;
  platform::Handle<platform::ui::Image> priceImage;
  platform::Handle<platform::ui::Image> upgradeButtonImage;
  platform::Handle<platform::ui::Image> upgradeImage;
  platform::Handle<platform::ui::Image> purchaseFlash;

  ListItems::ListItem* listItem = nullptr;
  platform::Handle<TabController> tabController;
  // The price row's padding as designed: its left side keeps the room for the buy picture.
  platform::ui::Padding initialPricePadding;

  // Sets a text when the handle points at one.
  static void SetText(const platform::Handle<platform::ui::Text>& text, std::string_view value);

  // The price row of the kinds with a level lock. While the player's level is too low: the lock
  // fades in over the buy button, the price reads "lvl N" and no currency picture stands beside it
  // (it would read as a price of N). Otherwise the lock fades out and the item's price shows.
  void ShowLevelLockedPrice(platform::ui::Image* levelLockImage);
  void ShowPrice(platform::ui::Image* levelLockImage);
  // The buy picture's sprite: the lock picture while the item is locked or level-locked.
  std::string_view BuyPictureSprite(std::string_view lockSprite) const;
  // Beside the buy picture while it shows, else in the middle of the button.
  void AlignPrice(bool pictureShown);

 private:
  void OnUpgradeButtonClick();
  void ShowPurchase();
  void UpdatePulse(bool tappable);
  void StopPulse(float backTime);
  void Unbind();

  bool isSetEnabled = false;
  platform::Vector2 initialButtonImagePos;
  platform::Vector2 initialButtonImageAnchorMin{0.5f, 0.5f};
  platform::Vector2 initialButtonImageAnchorMax{0.5f, 0.5f};
  platform::Vector2 initialButtonImagePivot{0.5f, 0.5f};
  std::unique_ptr<Utilities::MultipleCoroutine> buttonPulseScaleRoutine;
  platform::Handle<platform::ui::CanvasGroup> group;
  platform::EventToken refreshToken;
  platform::EventToken clickToken;
};

}  // namespace UI::BottomList::Buttons

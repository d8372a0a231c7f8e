/*
 * Fills the button from its list item: the base refresh first, then the name, then the price or
 * the level lock. The buy picture is settled last, because AlignPrice needs to know whether it is
 * shown.
 */
#include "ui/BottomList/SmelterButton.h"

#include "platform/SceneObject.h"
#include "platform/ui/Image.h"
#include "progression/ListItem.h"

namespace UI::BottomList::Buttons {

void SmelterButton::Refresh() {
  ButtonBase::Refresh();
  if (!listItem) return;
  const ListItems::ListItem& item = *listItem;
  SetText(upgradeName, item.UpgradeName());
  if (item.IsLevelLocked())
    ShowLevelLockedPrice(levelLockImage.Get());
  else
    ShowPrice(levelLockImage.Get());

  // Stays false when the button has no buy image.
  bool pictureShown = false;
  if (platform::ui::Image* picture = upgradeButtonImage.Get()) {
    const std::string_view sprite = BuyPictureSprite(lockSprite);
    picture->SetSprite(sprite);
    pictureShown = !sprite.empty();
    picture->Object().SetActive(pictureShown);
  }
  AlignPrice(pictureShown);
}

}  // namespace UI::BottomList::Buttons

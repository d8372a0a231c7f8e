/*
 * Copies the look of a shared entry into an item field by field, so a field added to ButtonItem
 * stays the item's own until it is listed here.
 */
#include "progression/ButtonItem.h"

namespace UI::ListItems {

void ButtonItem::SetButtonSettings(const ButtonItem& buttonItem) {
  upgradeName = buttonItem.upgradeName;
  valueType = buttonItem.valueType;
  upgradeImage = buttonItem.upgradeImage;
  buttonImage = buttonItem.buttonImage;
  buttonClickSound = buttonItem.buttonClickSound;
  order = buttonItem.order;
  pulseButtonWhenAvailable = buttonItem.pulseButtonWhenAvailable;
  useCustomButtonTemplate = buttonItem.useCustomButtonTemplate;
  buttonTemplate = buttonItem.buttonTemplate;
}

}  // namespace UI::ListItems

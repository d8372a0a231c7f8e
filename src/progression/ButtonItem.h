#pragma once

#include "platform/ComponentType.h"
#include "platform/Handle.h"
#include "platform/SceneObject.h"
#include "platform/data/Record.h"

#include <string>
#include <string_view>
#include <tuple>

namespace UI::ListItems {

// How one row of the bottom list looks: title, unit word, pictures, click sound, place in its
// page and countdown format. Base of every list item and of the shared display entries that
// items without their own settings copy from.
//
// Pictures are sprite names (an empty name is no picture). The click sound and the countdown
// format are held by their member names ("UIBuyItemClick", "Seconds"), the form designer data
// gives them in.
class ButtonItem : public platform::Record {
 public:
  // The label of the entry in the designer's lists; play never reads it.
  virtual std::string Name() const { return upgradeName; }
  // True: the item carries its own display settings. False: they are copied from the shared
  // entries of ButtonsSettings when the bottom list is built.
  virtual bool ShowButtonOptions() const { return true; }
  // Whether the designer's editor offers the switch between the two.
  virtual bool ShowOptionsButton() const { return true; }
  // Whether the item ever shows a countdown (read by the designer's editor only).
  virtual bool UseTimer() const { return false; }
  virtual const std::string& UpgradeName() const { return upgradeName; }
  virtual const std::string& ValueType() const { return valueType; }
  virtual std::string_view UpgradeImage() const { return upgradeImage; }
  virtual std::string_view ButtonImage() const { return buttonImage; }
  virtual std::string_view PriceImage() const { return priceImage; }
  virtual std::string_view ButtonClickSound() const { return buttonClickSound; }
  virtual int Order() const { return order; }
  virtual std::string_view TimerOutputType() const { return timerOutputType; }

  bool PulseButtonWhenAvailable() const { return pulseButtonWhenAvailable; }
  bool UseCustomButtonTemplate() const { return useCustomButtonTemplate; }
  // The template the row is built from when UseCustomButtonTemplate is set; may be absent.
  const platform::Handle<platform::SceneObject>& ButtonTemplate() const { return buttonTemplate; }
  const std::string& TimerAdditionalOutputString() const { return timerAdditionalOutputString; }

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    return std::tuple{Field{"upgradeName", &ButtonItem::upgradeName},
                      Field{"valueType", &ButtonItem::valueType},
                      Field{"upgradeImage", &ButtonItem::upgradeImage, FieldUse::Sprite},
                      Field{"priceImage", &ButtonItem::priceImage, FieldUse::Sprite},
                      Field{"buttonImage", &ButtonItem::buttonImage, FieldUse::Sprite},
                      Field{"pulseButtonWhenAvailable", &ButtonItem::pulseButtonWhenAvailable},
                      Field{"useCustomButtonTemplate", &ButtonItem::useCustomButtonTemplate},
                      Field{"buttonTemplate", &ButtonItem::buttonTemplate},
                      Field{"timerOutputType", &ButtonItem::timerOutputType},
                      Field{"timerAdditionalOutputString", &ButtonItem::timerAdditionalOutputString},
                      Field{"buttonClickSound", &ButtonItem::buttonClickSound},
                      Field{"order", &ButtonItem::order}};
  }

 protected:
  ButtonItem() = default;

  // Takes the shared look of a row from an entry: title, unit word, icon, button picture,
  // click sound, order, pulsing and row template. The item keeps its own price picture (its
  // currency) and countdown format.
  void SetButtonSettings(const ButtonItem& buttonItem);

  std::string upgradeName;
  std::string valueType;
  std::string upgradeImage;
  std::string priceImage;
  std::string buttonImage;
  bool pulseButtonWhenAvailable = false;
  bool useCustomButtonTemplate = false;
  platform::Handle<platform::SceneObject> buttonTemplate;
  std::string timerOutputType = "Seconds";
  std::string timerAdditionalOutputString;
  std::string buttonClickSound = "UIBuyItemClick";
  int order = 0;
};

}  // namespace UI::ListItems

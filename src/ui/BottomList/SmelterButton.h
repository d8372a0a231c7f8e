#pragma once

#include "ui/BottomList/ButtonBase.h"

#include <string>
#include <string_view>
#include <tuple>

namespace UI::BottomList::Buttons {

// The wide button of a one-off purchase (the second screen's unlock): the item's name and price,
// and the lock over the buy button while the player's level is too low. No level, value or
// countdown.
class SmelterButton final : public ButtonBase {
 public:
  static constexpr std::string_view TypeName = "SmelterButton";
  static auto Fields() {
    using platform::Field;
    return std::tuple_cat(BaseFields(),
                          std::tuple{Field{"upgradeName", &SmelterButton::upgradeName},
                                     Field{"levelLockImage", &SmelterButton::levelLockImage},
                                     Field{"lockSprite", &SmelterButton::lockSprite, platform::FieldUse::Sprite}});
  }

  void Refresh() override;

 private:
  platform::Handle<platform::ui::Text> upgradeName;
  platform::Handle<platform::ui::Image> levelLockImage;
  std::string lockSprite;
};

}  // namespace UI::BottomList::Buttons

#pragma once

#include "ui/SettingToggle.h"

#include <string_view>

namespace UI {

// The options menu's language switch: on shows English, off the game's own texts. Its pictures
// show the language that is on.
class LanguageToggle final : public SettingToggle {
 public:
  static constexpr std::string_view TypeName = "LanguageToggle";
  static auto Fields() { return SettingToggleFields(); }

 private:
  bool Setting() const override;
  void ChangeSetting(bool on) override;
  platform::EventToken Watch() override;
  void Unwatch(platform::EventToken& token) override;
};

}  // namespace UI

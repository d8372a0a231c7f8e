#pragma once

#include "ui/SettingToggle.h"

#include <string_view>

namespace UI {

// The options menu's fullscreen switch, in step with F11 (the window reports its own changes).
class FullscreenToggle final : public SettingToggle {
 public:
  static constexpr std::string_view TypeName = "FullscreenToggle";
  static auto Fields() { return SettingToggleFields(); }

 private:
  bool Setting() const override;
  void ChangeSetting(bool on) override;
  platform::EventToken Watch() override;
  void Unwatch(platform::EventToken& token) override;
};

}  // namespace UI

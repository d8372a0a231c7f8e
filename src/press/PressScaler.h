#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "press/ScalablePressPart.h"

#include <string_view>
#include <tuple>
#include <vector>

namespace Settings::UI::Tabs {
class PressVariationsSettings;
}
namespace UI::ListItems {
class UpgradeListItem;
}

namespace Game::Press {

// Widens the press's sprites with the active variant's PressWidth upgrade: at start and after
// every purchase of a level. It sits in the press template, so its sprites are the press's own.
class PressScaler : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "PressScaler";

  // Each part's horizontal scale becomes the width clamped to its limits; a part that moves is
  // placed between its two positions by the fraction of max.xScale reached. Nothing happens
  // when the variant has no PressWidth upgrade.
  void SetScale();

  const std::vector<ScalablePressPart>& PressParts() const { return pressParts; }
  void Configure(std::vector<ScalablePressPart> parts, const Settings::UI::Tabs::PressVariationsSettings* settings);

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    return std::tuple{Field{"pressParts", &PressScaler::pressParts},
                      Field{"pressVariationsSettings", &PressScaler::pressVariationsSettings, FieldUse::Required}};
  }

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  std::vector<ScalablePressPart> pressParts;
  const Settings::UI::Tabs::PressVariationsSettings* pressVariationsSettings = nullptr;

  ::UI::ListItems::UpgradeListItem* listItem = nullptr;  // owned by the settings, which outlive the scene
  platform::EventToken levelToken;
};

}  // namespace Game::Press

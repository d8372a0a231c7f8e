#pragma once

#include "platform/AnimationCurve.h"
#include "platform/ComponentType.h"
#include "platform/Handle.h"
#include "press/PressController.h"
#include "progression/PressTypeListItem.h"
#include "progression/PressUpgradeType.h"
#include "progression/Upgrade.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace platform {
class DataIssues;
}

namespace Game::Press {

// One press variant: its press template, its own upgrade tables (one per PressUpgradeType) and
// how its strokes move and squeeze.
class PressVariation {
 public:
  static constexpr std::string_view TypeName = "PressVariation";

  using UpgradeItem = ::UI::ListItems::Upgrades::Piece::Press::PressTypeListItem;
  using UpgradeType = ::UI::ListItems::Upgrades::Piece::Press::PressUpgradeType;

  // The press template; null when the variant has none.
  PressController* Press() const { return press.Get(); }
  const std::vector<std::unique_ptr<UpgradeItem>>& PressUpgrades() const { return pressUpgrades; }
  // Fraction of the remaining way the press still travels after touching ore.
  float PressPushYOffsetPercent() const { return pressPushYOffsetPercent; }
  // Factor on the down-stroke time after touching ore.
  float PressCrushSlowDownSpeedMultiplier() const { return pressCrushSlowDownSpeedMultiplier; }
  // The closest a part may stop short of its target after touching ore.
  float MinUpperPressDistFromLowerPart() const { return minUpperPressDistFromLowerPart; }
  // Shortest stroke in seconds: no speed factor makes a stroke shorter.
  float MinPressMoveTime() const { return minPressMoveTime; }
  // Progress of the way (0 to 1) over stroke time.
  const platform::AnimationCurve& PressMoveDownCurve() const { return pressMoveDownCurve; }
  const platform::AnimationCurve& PressMoveUpCurve() const { return pressMoveUpCurve; }
  // The press template's name; empty without one.
  std::string Name() const;

  // The first item of that type; null when there is none.
  UpgradeItem* GetUpgradeListItem(UpgradeType upgradeType) const;
  // Its current row (level, value, price); none without such an item. useDebug changes nothing.
  std::optional<::UI::ListItems::Upgrade> GetCurrentUpgrade(UpgradeType upgradeType, bool useDebug = false) const;

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    using platform::Range;
    return std::tuple{
        Field{"press", &PressVariation::press},
        Field{"pressUpgrades", &PressVariation::pressUpgrades, FieldUse::Required | FieldUse::NonEmpty},
        Field{"pressPushYOffsetPercent", &PressVariation::pressPushYOffsetPercent, Range::Between(0, 1)},
        Field{"pressCrushSlowDownSpeedMultiplier", &PressVariation::pressCrushSlowDownSpeedMultiplier,
              Range::AtLeast(0)},
        Field{"minUpperPressDistFromLowerPart", &PressVariation::minUpperPressDistFromLowerPart, Range::AtLeast(0)},
        Field{"minPressMoveTime", &PressVariation::minPressMoveTime, FieldUse::Required},
        Field{"pressMoveDownCurve", &PressVariation::pressMoveDownCurve, FieldUse::Required | FieldUse::NonEmpty},
        Field{"pressMoveUpCurve", &PressVariation::pressMoveUpCurve, FieldUse::Required | FieldUse::NonEmpty}};
  }
  // One upgrade item per PressUpgradeType, and a shortest stroke above 0 (every stroke time is
  // divided by it).
  void Validate(platform::DataIssues& issues) const;

 private:
  platform::Handle<PressController> press;
  std::vector<std::unique_ptr<UpgradeItem>> pressUpgrades;
  float pressPushYOffsetPercent = 0;
  float pressCrushSlowDownSpeedMultiplier = 1;
  float minUpperPressDistFromLowerPart = 0;
  float minPressMoveTime = 0;
  platform::AnimationCurve pressMoveDownCurve;
  platform::AnimationCurve pressMoveUpCurve;
};

}  // namespace Game::Press

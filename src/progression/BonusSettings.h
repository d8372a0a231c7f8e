#pragma once

#include "core/BonusType.h"
#include "platform/ComponentType.h"
#include "platform/data/SettingsAsset.h"
#include "progression/Bonus.h"

#include <functional>
#include <string_view>
#include <tuple>
#include <vector>

namespace platform {
class DataIssues;
}

namespace Game {

// The pop-up bonuses (`settings/BonusSettings.json`): how often a bonus may be offered, how long
// its offer button waits for a tap, and one entry per bonus type.
class BonusSettings : public platform::SettingsAsset {
 public:
  static constexpr std::string_view TypeName = "BonusSettings";

  float BonusAppearInterval() const { return bonusAppearInterval; }
  float ButtonStayTime() const { return buttonStayTime; }
  const std::vector<Bonus>& Bonuses() const { return bonuses; }

  // One roll: the entries in descending order of probability (ties in list order), each drawing
  // a number in [0, 1] from `draw` and offered when it is below its probability. Null when none
  // wins.
  static const Bonus* Roll(const std::vector<Bonus>& bonuses, const std::function<float()>& draw);

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    using S = BonusSettings;
    return std::tuple{Field{"bonusAppearInterval", &S::bonusAppearInterval, FieldUse::Required},
                      Field{"buttonStayTime", &S::buttonStayTime, FieldUse::Required},
                      Field{"bonuses", &S::bonuses, FieldUse::Required | FieldUse::NonEmpty}};
  }
  // One entry per bonus type; probabilities in [0, 1]; times and factors finite and above 0.
  void Validate(platform::DataIssues& issues) const;

  float bonusAppearInterval = 75;
  float buttonStayTime = 9;
  std::vector<Bonus> bonuses;
};

}  // namespace Game

/*
 * Declares the component that shows running boosters as a stack of badges, along with its designer
 * fields and their checks. The settings supply the change event and the icons, the template
 * supplies the badges, and the list of containers records which badge stands in which slot. The
 * subscription lasts from OnEnable to OnDisable.
 */
#pragma once

#include "core/BoosterType.h"
#include "platform/AnimationCurve.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "ui/BoosterIndicator.h"

#include <string_view>
#include <tuple>
#include <vector>

namespace platform {
class DataIssues;
}
namespace Settings::UI::Tabs {
class BoostersSettings;
class ButtonsSettings;
}  // namespace Settings::UI::Tabs

namespace UI {

// One badge per running booster type, stacked downwards from the top of this rectangle in the
// order they appeared; a badge fades and slides in, fades out when its booster ends, and the
// ones below close up.
class BoosterIndicatorsManager final : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "BoosterIndicatorsManager";
  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    using C = BoosterIndicatorsManager;
    return std::tuple{Field{"boosterIndicatorTemplate", &C::boosterIndicatorTemplate, FieldUse::Required},
                      Field{"boostersSettings", &C::boostersSettings, FieldUse::Required},
                      Field{"buttonsSettings", &C::buttonsSettings, FieldUse::Required},
                      Field{"indicatorAppearTime", &C::indicatorAppearTime},
                      Field{"indicatorDissapearTime", &C::indicatorDissapearTime},
                      Field{"indicatorAppearOffset", &C::indicatorAppearOffset},
                      Field{"spacing", &C::spacing},
                      Field{"indicatorAppearCurve", &C::indicatorAppearCurve}};
  }
  // Times are 0 or more seconds.
  void Validate(platform::DataIssues& issues) const;

  // One badge on show; its place in the list decides its slot.
  struct IndicatorContainer {
    platform::Handle<BoosterIndicator> Indicator;
    Game::BoosterType BoosterType{};
    // The slot the badge was last sent to, or -1 before its first placing.
    int PositionIndex = -1;
  };
  const std::vector<IndicatorContainer>& CurrentActiveBoosterIndicators() const {
    return currentActiveBoosterIndicators;
  }

  // Call before OnEnable, which subscribes to the boosters settings given here.
  void SetReferences(BoosterIndicator* indicatorTemplate, Settings::UI::Tabs::BoostersSettings* boosters,
                     const Settings::UI::Tabs::ButtonsSettings* buttons);
  void SetTiming(float appearTime, float disappearTime, float appearOffset, float spacingBetween);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnChangeBoosterTypeMutiplier(Game::BoosterType type, float multiplier, float time, bool isEnabled);
  void UpdatePositions();
  std::string_view IconOf(Game::BoosterType type) const;

  platform::Handle<BoosterIndicator> boosterIndicatorTemplate;
  Settings::UI::Tabs::BoostersSettings* boostersSettings = nullptr;
  const Settings::UI::Tabs::ButtonsSettings* buttonsSettings = nullptr;
  // Also the length of the slides, including those that close a gap.
  float indicatorAppearTime = 0.3f;
  float indicatorDissapearTime = 0.3f;
  // Added to the slot's y, so a positive value makes a badge enter from above.
  float indicatorAppearOffset = 40;
  float spacing = 8;
  platform::AnimationCurve indicatorAppearCurve = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);

  // In order of appearance; badges fading out are no longer in it.
  std::vector<IndicatorContainer> currentActiveBoosterIndicators;
  platform::EventToken boostersToken;
  // True while boostersToken stands for a live subscription, so enabling and disabling stay
  // paired.
  bool subscribed = false;
};

}  // namespace UI

#pragma once

#include "platform/AnimationCurve.h"
#include "platform/ComponentType.h"
#include "platform/data/SettingsAsset.h"
#include "progression/Tab.h"

#include <tuple>
#include <vector>

namespace platform {
class DataIssues;
}

namespace Settings::UI::Tabs {

// The tabs of the bottom list (`settings/TabsSettings.json`), the one shown first, and how the
// list scrolls to a tab's page when its button is clicked.
class TabsSettings : public platform::SettingsAsset {
 public:
  static constexpr std::string_view TypeName = "TabsSettings";

  float OnTabClickScrollTime() const { return onTabClickScrollTime; }  // seconds
  const platform::AnimationCurve& OnTabClickScrollCurve() const { return onTabClickScrollCurve; }
  Tab* DefaultTab() const { return defaultTab; }
  const std::vector<Tab*>& Tabs() const { return tabs; }

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    return std::tuple{Field{"onTabClickScrollTime", &TabsSettings::onTabClickScrollTime},
                      Field{"onTabClickScrollCurve", &TabsSettings::onTabClickScrollCurve},
                      Field{"defaultTab", &TabsSettings::defaultTab, FieldUse::Required},
                      Field{"tabs", &TabsSettings::tabs, FieldUse::Required | FieldUse::NonEmpty}};
  }
  // Every tab is given, and the default tab is one of them.
  void Validate(platform::DataIssues& issues) const;

 private:
  float onTabClickScrollTime = 0;
  platform::AnimationCurve onTabClickScrollCurve = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
  Tab* defaultTab = nullptr;
  std::vector<Tab*> tabs;
};

}  // namespace Settings::UI::Tabs

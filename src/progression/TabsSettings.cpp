/*
 * Checks the tab list and adds each problem it finds to the issues instead of stopping at the
 * first one.
 */
#include "progression/TabsSettings.h"

#include "platform/data/DataIssues.h"

#include <fmt/format.h>

#include <algorithm>

namespace Settings::UI::Tabs {

void TabsSettings::Validate(platform::DataIssues& issues) const {
  if (onTabClickScrollTime < 0)
    issues.Add("onTabClickScrollTime", fmt::format("must not be negative, got {}", onTabClickScrollTime));
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    // The null test comes first because the later messages call Name(). A repeat is looked for
    // only among earlier entries, so with A, B, A just tabs/2 is reported.
    if (!tabs[i]) {
      issues.Add(fmt::format("tabs/{}", i), "a tab must be given (\"@Name\")");
    } else if (std::find(tabs.begin(), tabs.begin() + static_cast<std::ptrdiff_t>(i), tabs[i]) !=
               tabs.begin() + static_cast<std::ptrdiff_t>(i)) {
      // A tab listed again would build its rows twice over.
      issues.Add(fmt::format("tabs/{}", i), fmt::format("\"@{}\" is listed already; keep one", tabs[i]->Name()));
    }
  }
  if (!defaultTab)
    issues.Add("defaultTab", "a tab must be given (\"@Name\")");
  else if (std::find(tabs.begin(), tabs.end(), defaultTab) == tabs.end())
    issues.Add("defaultTab", fmt::format("\"@{}\" is not one of the tabs", defaultTab->Name()));
}

}  // namespace Settings::UI::Tabs

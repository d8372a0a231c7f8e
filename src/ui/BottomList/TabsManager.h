#pragma once

#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Routine.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace platform::ui {
class Canvas;
class RectTransform;
class ScrollView;
class UiSystem;
}  // namespace platform::ui
namespace Settings::UI::Tabs {
class TabsSettings;
}

namespace UI::BottomList {

class TabController;
namespace Buttons {
class ButtonBase;
}

// The tab column's behaviour: which tab is selected, scrolling the row to a tab's first button
// when the tab is tapped, and following the row as the player scrolls it (the tab whose buttons
// stand at the view's left edge is the selected one; once the row's end is in view, the last).
// The follow step runs every frame on the hidden routine host until Dispose, and looks again only
// when the row, a button or a rectangle moved.
//
// Edges are the viewport's, not the screen's: the tab column stands left of the row.
class TabsManager {
 public:
  // enabledButtons is the row controller's list of visible buttons in row order, read live.
  TabsManager(platform::ui::Canvas& canvas, std::vector<TabController*> tabs, platform::ui::ScrollView& scrollRect,
              const std::vector<Buttons::ButtonBase*>& enabledButtons, float buttonsSpacing,
              const Settings::UI::Tabs::TabsSettings& tabsSettings);
  ~TabsManager();
  TabsManager(const TabsManager&) = delete;
  TabsManager& operator=(const TabsManager&) = delete;

  void Dispose();

  TabController* CurrentSelectedTab() const { return currentSelectedTabController.Get(); }
  const std::vector<TabController*>& Tabs() const { return tabs; }
  // The world x the content would be moved to for this tab; none when the tab has no visible
  // button.
  bool TargetContentX(const TabController& tab, float& x) const;

 private:
  void SetCurrentTab(TabController& tab);
  void MoveToTab(TabController& tab, float time);
  void FollowStep();
  // Whether what the follow step reads moved since it last looked, noting what it sees now. The
  // tab wanted depends on the buttons' places relative to the view, so with the row hanging
  // from the view and the buttons from the row, their local places and the rectangles decide it.
  bool FollowInputsChanged(const platform::ui::ScrollView& view, const platform::ui::RectTransform& viewport);

  platform::Handle<platform::ui::Canvas> canvas;
  std::vector<TabController*> tabs;
  platform::Handle<platform::ui::ScrollView> scrollRect;
  const std::vector<Buttons::ButtonBase*>& enabledButtons;
  float buttonsSpacing;
  const Settings::UI::Tabs::TabsSettings& tabsSettings;
  platform::RoutineHandle updateTabsRoutine;
  platform::Handle<TabController> currentSelectedTabController;
  std::vector<std::pair<platform::Handle<TabController>, platform::EventToken>> clickTokens;

  platform::ui::UiSystem* ui = nullptr;
  bool followed = false;  // the fields below hold what the last follow step saw
  std::uint64_t followedSerial = 0;
  const platform::ui::RectTransform* followedContent = nullptr;
  const platform::ui::RectTransform* followedViewport = nullptr;
  platform::Vector3 followedPosition, followedScale;
  platform::Quaternion followedRotation;
  std::vector<std::pair<const Buttons::ButtonBase*, platform::Vector3>> followedButtons;
};

}  // namespace UI::BottomList

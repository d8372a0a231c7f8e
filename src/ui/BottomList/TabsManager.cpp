/*
 * Keeps the selected tab and the scrolled row in step, in both directions. A click moves the
 * content so that the tab's first button comes into view; a routine started in the constructor
 * watches the row and selects the tab its position calls for. MoveToTab does not change the
 * selection itself: after a click, the follow step does so as the buttons move. The button list
 * and the settings are held by reference, so both must outlive this object or at least its
 * Dispose.
 */
#include "ui/BottomList/TabsManager.h"

#include "audio/AudioSourceListener.h"
#include "audio/SoundSettings.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiSystem.h"
#include "progression/TabsSettings.h"
#include "runtime/CoroutineUtils.h"
#include "runtime/TransformUtils.h"
#include "ui/BottomList/ButtonBase.h"
#include "ui/BottomList/TabController.h"

#include <algorithm>

namespace UI::BottomList {

using Buttons::ButtonBase;
using Utilities::TransformUtils;

TabsManager::TabsManager(platform::ui::Canvas& canvas, std::vector<TabController*> tabs,
                         platform::ui::ScrollView& scrollRect, const std::vector<ButtonBase*>& enabledButtons,
                         float buttonsSpacing, const Settings::UI::Tabs::TabsSettings& tabsSettings)
    : canvas(&canvas),
      tabs(std::move(tabs)),
      scrollRect(&scrollRect),
      enabledButtons(enabledButtons),
      buttonsSpacing(buttonsSpacing),
      tabsSettings(tabsSettings),
      ui(&platform::ui::UiSystem::Of(canvas.GetEngine())) {
  TabController* first = nullptr;
  const Settings::UI::Tabs::Tab* defaultTab = tabsSettings.DefaultTab();
  // Reads the member through this->, because the parameter of the same name has already been moved
  // from.
  for (TabController* tab : this->tabs)
    if (defaultTab && tab->Index() == defaultTab->TabID()) {
      first = tab;
      break;
    }
  if (!first && !this->tabs.empty()) {
    // Settings checked at load name a default among the tabs; one left out (disabled) falls back.
    platform::Log::Warning("TabsManager: the default tab is not shown; the first tab is selected.");
    first = this->tabs.front();
  }
  if (first) {
    SetCurrentTab(*first);
    MoveToTab(*first, 0);
  }
  // The routine captures this, so it must be stopped before the object goes; the destructor does
  // that through Dispose.
  updateTabsRoutine =
      Utilities::CoroutineUtils::StartCoroutine(Utilities::CoroutineUtils::LoopExecute([this] { FollowStep(); }));
  for (TabController* tab : this->tabs) {
    platform::Handle<TabController> handle(tab);
    clickTokens.emplace_back(handle, tab->ButtonClick.Subscribe([this, handle] {
      // The click is heard even when the list cannot scroll just now.
      if (Game::Audio::AudioSourceListener* sound =
              Game::Audio::SoundSettings::Source(Game::Audio::SoundType::UIElementClick))
        sound->PlayOneShot();
      if (TabController* t = handle.Get()) MoveToTab(*t, this->tabsSettings.OnTabClickScrollTime());
    }));
  }
}

TabsManager::~TabsManager() { Dispose(); }

// Can be called again, as the destructor does after an explicit call: the routine handle is reset
// and the token list emptied, so a second run finds nothing to undo.
void TabsManager::Dispose() {
  if (updateTabsRoutine) Utilities::CoroutineUtils::StopCoroutine(updateTabsRoutine);
  updateTabsRoutine = {};
  for (auto& [tab, token] : clickTokens)
    if (TabController* t = tab.Get()) t->ButtonClick.Unsubscribe(token);
  clickTokens.clear();
}

void TabsManager::SetCurrentTab(TabController& tab) {
  if (TabController* current = currentSelectedTabController.Get()) current->SetSelectState(false);
  currentSelectedTabController = &tab;
  tab.SetSelectState(true);
}

// Writes x only when it returns true. Besides a tab without visible buttons, a missing view,
// content, viewport or canvas also gives false.
bool TabsManager::TargetContentX(const TabController& tab, float& x) const {
  const platform::ui::ScrollView* view = scrollRect.Get();
  const platform::ui::Canvas* c = canvas.Get();
  platform::ui::RectTransform* content = view ? view->Content() : nullptr;
  const platform::ui::RectTransform* viewport = view ? view->Viewport() : nullptr;
  if (!content || !viewport || !c) return false;
  auto first = std::find_if(enabledButtons.begin(), enabledButtons.end(),
                            [&](const ButtonBase* b) { return b->GetTabController() == &tab; });
  if (first == enabledButtons.end()) return false;
  // The rectangles are in world units and the spacing in canvas units, so the spacing is scaled
  // first: 10 at a factor of 2 counts as 20.
  const float s = c->ScaleFactor();
  const platform::Rect viewRect = viewport->WorldRect();
  const platform::Rect contentRect = content->WorldRect();
  const platform::Rect buttonRect = (*first)->ButtonRect().WorldRect();
  // The button's left edge one spacing right of the view's left edge, but never so far that
  // the row's end leaves empty space on the right, nor its start on the left.
  float shift = viewRect.xMin + buttonsSpacing * s - buttonRect.xMin;
  // With a view from 100 to 500, content from 100 to 700, a button at 400 and a scaled spacing of
  // 10, the shift starts at -290, is raised to -200 here and stays -200 below. The left limit
  // comes last so that it wins for a row narrower than the view: content from 100 to 300 gets 200
  // here, then 0.
  shift = std::max(shift, viewRect.xMax - contentRect.xMax);
  shift = std::min(shift, viewRect.xMin - contentRect.xMin);
  // The shift is a distance, so adding it to the current position works wherever the content's
  // pivot lies.
  x = content->Object().GetTransform().Position().x + shift;
  return true;
}

void TabsManager::MoveToTab(TabController& tab, float time) {
  platform::ui::ScrollView* view = scrollRect.Get();
  // A button animation owns the row while it plays.
  if (!view || !view->Enabled()) return;
  // Comes before the target is worked out, so the view is stopped even when the tab has no button
  // to move to.
  view->StopMovement();
  float x = 0;
  if (!TargetContentX(tab, x)) return;
  platform::SceneObject& content = view->Content()->Object();
  if (time > 0) {
    TransformUtils::MovePositionX(content, x, time, TransformUtils::Curve(tabsSettings.OnTabClickScrollCurve()));
  } else {
    TransformUtils::MovePositionX(content, x, 0);
    TransformUtils::SetPositionX(content, x);
  }
}

bool TabsManager::FollowInputsChanged(const platform::ui::ScrollView& view,
                                      const platform::ui::RectTransform& viewport) {
  const platform::ui::RectTransform* content = view.Content();
  // Local places tell the whole story only while the content hangs directly from the viewport.
  // Under another parent this reports a change every time, since that parent could move unnoticed.
  bool changed = !followed || !content || ui->ChangeSerial() != followedSerial || content != followedContent ||
                 &viewport != followedViewport || content->Object().Parent() != &viewport.Object();
  followed = content != nullptr;
  if (!content) return true;
  const platform::Transform& t = content->Object().GetTransform();
  // The sizes are compared before the resize below, which would hide the removal of the last
  // button.
  changed = changed || t.LocalPosition() != followedPosition || t.LocalRotation() != followedRotation ||
            t.LocalScale() != followedScale || enabledButtons.size() != followedButtons.size();
  followedSerial = ui->ChangeSerial();
  followedContent = content;
  followedViewport = &viewport;
  followedPosition = t.LocalPosition();
  followedRotation = t.LocalRotation();
  followedScale = t.LocalScale();
  followedButtons.resize(enabledButtons.size());
  // Runs to the end even once a change is found, because each entry must be noted for the next
  // comparison. A button that is not a direct child of the content always counts as changed.
  for (std::size_t i = 0; i < enabledButtons.size(); ++i) {
    const ButtonBase* b = enabledButtons[i];
    const platform::Vector3 local = b->Object().GetTransform().LocalPosition();
    auto& seen = followedButtons[i];
    changed = changed || seen.first != b || seen.second != local || b->Object().Parent() != &content->Object();
    seen = {b, local};
  }
  return changed;
}

void TabsManager::FollowStep() {
  const platform::ui::ScrollView* view = scrollRect.Get();
  if (enabledButtons.empty() || !view || !view->Enabled()) {
    // Forgets the last look, so the first step after the view is enabled again or the row has
    // buttons again does a full check.
    followed = false;
    return;
  }
  const platform::ui::RectTransform* viewport = view->Viewport();
  if (!viewport) {
    followed = false;
    return;
  }
  if (!FollowInputsChanged(*view, *viewport)) return;
  const platform::Rect viewRect = viewport->WorldRect();
  TabController* wanted = nullptr;
  const ButtonBase* last = enabledButtons.back();
  // Once the last button's position is left of the view's right edge, its tab wins, since the row
  // may be unable to scroll far enough to bring that tab's buttons to the left edge.
  if (last->Position().x < viewRect.xMax) {
    wanted = last->GetTabController();
  } else {
    float leftmost = 0;
    for (const ButtonBase* b : enabledButtons) {
      const float x = b->Position().x;
      // Takes the smallest position right of the view's left edge. In a view from 100 to 500 with
      // buttons at 40, 180, 320 and 900, 40 is passed over and 180 wins. leftmost means nothing
      // until wanted is set, hence the test for that first.
      if (x > viewRect.xMin && (!wanted || x < leftmost)) {
        wanted = b->GetTabController();
        leftmost = x;
      }
    }
  }
  if (wanted && wanted != currentSelectedTabController.Get()) SetCurrentTab(*wanted);
}

}  // namespace UI::BottomList

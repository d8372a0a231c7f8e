/*
 * Turns the tab and button settings into one scrolling row of pooled buttons, then keeps the list
 * of visible ones current. The path is Start, BuildRow, Build and a first RefreshAll, with a
 * frame's wait before the build and another before the refresh. Build places each button from the
 * last visible one before it, so its loops must follow row order. It then hands the lists to the
 * tabs manager and the state manager, whose change events come back through OnVisibleChange.
 */
#include "ui/BottomList/ButtonsRowController.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/data/DataIssues.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "progression/ButtonsSettings.h"
#include "progression/ListItem.h"
#include "progression/TabsSettings.h"
#include "progression/UpgradeListItem.h"
#include "runtime/ObjectPool.h"
#include "ui/BottomList/ButtonBase.h"
#include "ui/BottomList/ButtonsStateManager.h"
#include "ui/BottomList/TabController.h"
#include "ui/BottomList/TabsManager.h"

#include <algorithm>

namespace UI::BottomList::Buttons {

using platform::Vector2;

ButtonsRowController::ButtonsRowController() = default;
ButtonsRowController::~ButtonsRowController() = default;

// Each test is a negated >= so that NaN is reported too: NaN >= 0 is false, whereas a plain < 0
// test would let it pass. Zero is accepted.
void ButtonsRowController::Validate(platform::DataIssues& issues) const {
  if (!(buttonsSpacing >= 0)) issues.Add("buttonsSpacing", "must be 0 or more");
  if (!(buttonsTabsSpacing >= 0)) issues.Add("buttonsTabsSpacing", "must be 0 or more");
  if (!(buttonsAnimationMoveTime >= 0)) issues.Add("buttonsAnimationMoveTime", "must be 0 or more seconds");
  if (!(buttonChangeStateAnimationTime >= 0)) issues.Add("buttonChangeStateAnimationTime", "must be 0 or more seconds");
}

void ButtonsRowController::SetSettings(const Settings::UI::Tabs::TabsSettings* tabs,
                                       const Settings::UI::Tabs::ButtonsSettings* buttons) {
  tabsSettings = tabs;
  buttonsSettings = buttons;
}
void ButtonsRowController::SetTemplates(ButtonBase* button, TabController* tab) {
  upgradeButtonTemplate = button;
  tabControllerTemplate = tab;
}
void ButtonsRowController::SetScrollRect(platform::ui::ScrollView* view, platform::ui::RectTransform* viewportRect) {
  scrollRect = view;
  viewport = viewportRect;
}
void ButtonsRowController::SetTabPanel(platform::ui::VerticalLayoutGroup* panel) { tabPanel = panel; }
void ButtonsRowController::SetSpacing(float buttons, float tabsGap) {
  buttonsSpacing = buttons;
  buttonsTabsSpacing = tabsGap;
}
// Like the spacings, these times are copied into the state manager's timing at the end of Build,
// so a call after that no longer changes its animations.
void ButtonsRowController::SetAnimationTimes(float move, float changeState) {
  buttonsAnimationMoveTime = move;
  buttonChangeStateAnimationTime = changeState;
}

std::vector<TabContainer> ButtonsRowController::BuildTabContainers(
    const Settings::UI::Tabs::TabsSettings& tabsSettings, const Settings::UI::Tabs::ButtonsSettings* buttonsSettings) {
  std::vector<TabContainer> containers;
  for (const Settings::UI::Tabs::Tab* tab : tabsSettings.Tabs()) {
    if (!tab || !tab->IsEnabled()) continue;
    std::vector<ListItems::ListItem*> items = tab->GetTabItems();
    // The shared look is set on the item itself, not on a copy. The items are dereferenced
    // unchecked, so a tab must not return null ones.
    if (buttonsSettings)
      for (ListItems::ListItem* item : items)
        if (!item->ShowButtonOptions()) item->SetButtonSettings(*buttonsSettings);
    // Tabs with ids A, B, A give two containers: the third tab's items join the first container,
    // which is ordered again and keeps the pictures of the first tab.
    auto existing = std::find_if(containers.begin(), containers.end(),
                                 [&](const TabContainer& c) { return c.TabID() == tab->TabID(); });
    if (existing == containers.end()) {
      containers.emplace_back(tab->TabID(), std::move(items), tab->TabSprite(), tab->SelectedTabSprite());
      containers.back().Order();
    } else {
      existing->AddRange(items);
      existing->Order();
    }
  }
  return containers;
}

void ButtonsRowController::Start() { StartCoroutine(BuildRow()); }

platform::Routine ButtonsRowController::BuildRow() {
  // One frame later, so every object the row measures has been laid out once.
  co_await platform::NextFrame{};
  Build();
  co_await platform::NextFrame{};
  // The state manager listens to the buttons by now, so a change of an item's enabled state found
  // here is animated.
  RefreshAll();
}

void ButtonsRowController::Build() {
  if (built) return;
  platform::ui::ScrollView* view = scrollRect.Get();
  platform::ui::RectTransform* content = view ? view->Content() : nullptr;
  platform::ui::VerticalLayoutGroup* panel = tabPanel.Get();
  ButtonBase* defaultTemplate = upgradeButtonTemplate.Get();
  TabController* tabTemplate = tabControllerTemplate.Get();
  if (!tabsSettings || !content || !panel || !defaultTemplate || !tabTemplate) {
    platform::Log::Error(
        "ButtonsRowController \"{}\": settings, scroll content, tab panel or a template is missing; "
        "the bottom list stays empty.",
        Object().Name());
    return;
  }
  built = true;
  if (platform::ui::RectTransform* r = platform::ui::RectTransform::Of(Object())) canvas = r->RootCanvas();
  if (!viewport.Get()) viewport = view->Viewport();

  for (const TabContainer& container : BuildTabContainers(*tabsSettings, buttonsSettings)) {
    TabController* tab = Utilities::ObjectPool::PullOrCreate(tabTemplate);
    tab->Object().SetParent(&panel->Object(), false);
    tab->Initialize(container.Tab(), container.SelectedTab(), container.TabID());
    tabs.push_back(tab);

    for (ListItems::ListItem* item : container.ListItems()) {
      ButtonBase* button = nullptr;
      const platform::SceneObject* custom = item->UseCustomButtonTemplate() ? item->ButtonTemplate().Get() : nullptr;
      // A custom template without a ButtonBase on it falls back to the default one.
      if (custom && custom->GetComponent<ButtonBase>())
        button = Utilities::ObjectPool::PullOrCreate<ButtonBase>(const_cast<platform::SceneObject*>(custom));
      else
        button = Utilities::ObjectPool::PullOrCreate(defaultTemplate);
      platform::Handle<ButtonBase> handle(button);
      clickTokens.emplace_back(handle, button->ButtonClick.Subscribe([this] { RefreshAll(); }));
      button->Object().SetParent(&content->Object(), false);

      const Vector2 size = button->Size();
      // x is the middle of the button. With spacing 10, tab gap 30 and widths of 200, the first
      // stands at 10 + 100 = 110, the next of its tab at 110 + 100 + 10 + 100 = 320, and the first
      // of another tab at 320 + 100 + 30 + 100 = 550.
      float x = buttonsSpacing + size.x * 0.5f;
      if (!enabledButtons.empty()) {
        const ButtonBase* last = enabledButtons.back();
        const float gap = last->GetTabController() == tab ? buttonsSpacing : buttonsTabsSpacing;
        x = last->AnchoredPosition().x + last->Size().x * 0.5f + gap + size.x * 0.5f;
      }
      button->SetAnchoredPosition({x, -size.y * 0.5f});
      button->Initialize(*item, *tab);
      // The button of a disabled item is not measured from, so it leaves no gap; the state manager
      // places it afresh when it enters.
      if (item->IsEnabled()) enabledButtons.push_back(button);
      allButtons.push_back(button);

      // The item is kept as a bare pointer and used again in OnDestroy, so it must outlive this
      // row.
      if (auto* upgrade = dynamic_cast<ListItems::UpgradeListItem*>(item))
        levelTokens.emplace_back(upgrade, upgrade->LevelIncreased().Subscribe([this] { RefreshAll(); }));
    }
  }
  SizeContent();

  if (platform::ui::Canvas* c = canvas.Get())
    tabsManager = std::make_unique<TabsManager>(*c, tabs, *view, enabledButtons, buttonsSpacing, *tabsSettings);
  else
    platform::Log::Error("ButtonsRowController \"{}\": not under a canvas; the tabs do not scroll the row.",
                         Object().Name());

  ButtonsStateManager::Timing timing{buttonsSpacing, buttonsTabsSpacing, buttonsAnimationMoveTime,
                                     buttonChangeStateAnimationTime, std::nullopt};
  // With an empty curve the timing carries none, and slides run at a constant speed.
  if (buttonsMoveAnimationCurve.Length() > 0) timing.buttonsMoveAnimationCurve = buttonsMoveAnimationCurve;
  buttonsStateManager = std::make_unique<ButtonsStateManager>(allButtons, *view, timing);
  // Listens to the manager rather than to the buttons: its event comes when a queued change gets
  // its turn, so the visible list changes together with the layout. The token is not kept, as the
  // manager clears its event when disposed.
  buttonsStateManager->ButtonStateChange.Subscribe(
      [this](ButtonBase& button, bool isEnabled) { OnVisibleChange(button, isEnabled); });
}

void ButtonsRowController::SizeContent() {
  platform::ui::RectTransform* content = scrollRect->Content();
  // Wide enough for the visible buttons and one spacing after the last; the left edge at the
  // parent's, where the first button's position is measured from.
  float width = 0;
  if (!enabledButtons.empty()) {
    const ButtonBase* last = enabledButtons.back();
    width = last->AnchoredPosition().x + last->Size().x * 0.5f + buttonsSpacing;
  }
  // Anchors stretched across the parent make the size delta the difference from the parent's
  // width: a last button at 320, 200 wide, with spacing 10 needs 430, which in a parent 1080 wide
  // is a delta of -650.
  content->SetAnchors({0, 0}, {1, 0});
  const platform::ui::RectTransform* parent = content->ParentRect();
  const float parentWidth = parent ? parent->Size().x : (viewport.Get() ? viewport->Size().x : 0);
  content->SetSizeDelta({width - parentWidth, content->SizeDelta().y});
  Vector2 anchored = content->AnchoredPosition();
  anchored.x -= content->OffsetMin().x;
  content->SetAnchoredPosition(anchored);
}

void ButtonsRowController::RefreshAll() {
  // By index: a refresh may queue an animation, never change this list.
  for (std::size_t i = 0; i < allButtons.size(); ++i) allButtons[i]->Refresh();
}

void ButtonsRowController::OnVisibleChange(ButtonBase& button, bool isEnabled) {
  auto at = std::find(enabledButtons.begin(), enabledButtons.end(), &button);
  if (!isEnabled) {
    if (at != enabledButtons.end()) enabledButtons.erase(at);
    return;
  }
  if (at != enabledButtons.end()) return;
  // Right after the nearest visible button before it, so the list stays in row order.
  auto self = std::find(allButtons.begin(), allButtons.end(), &button);
  auto insertAt = enabledButtons.begin();
  // With A, B, C, D in the row and A and D visible, C finds only A before it and goes in at index
  // 1, giving A, C, D. With none visible before it, the button goes to the front.
  for (auto it = allButtons.begin(); it != self; ++it) {
    auto visible = std::find(enabledButtons.begin(), enabledButtons.end(), *it);
    if (visible != enabledButtons.end()) insertAt = visible + 1;
  }
  enabledButtons.insert(insertAt, &button);
}

// The managers go first, so no animation is left to change the lists during the rest of the
// clean-up. A button may be gone before the row, hence the handle check.
void ButtonsRowController::OnDestroy() {
  tabsManager.reset();
  buttonsStateManager.reset();
  for (auto& [button, token] : clickTokens)
    if (ButtonBase* b = button.Get()) b->ButtonClick.Unsubscribe(token);
  clickTokens.clear();
  for (auto& [item, token] : levelTokens) item->LevelIncreased().Unsubscribe(token);
  levelTokens.clear();
}

}  // namespace UI::BottomList::Buttons

#pragma once

#include "platform/AnimationCurve.h"
#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/Routine.h"
#include "ui/BottomList/TabContainer.h"

#include <memory>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "ui/BottomList/ButtonBase.h"
#include "ui/BottomList/TabController.h"

namespace platform {
class DataIssues;
}
namespace Settings::UI::Tabs {
class ButtonsSettings;
class TabsSettings;
}  // namespace Settings::UI::Tabs
namespace UI::ListItems {
class UpgradeListItem;
}

namespace UI::BottomList {
class ButtonsStateManager;
class TabController;
class TabsManager;
}  // namespace UI::BottomList

namespace UI::BottomList::Buttons {

class ButtonBase;

// Builds the bottom list one frame after it starts: a tab picture per tab id of the enabled
// settings tabs, and a button per list item, all in one scrollable row, each tab's buttons one
// group in Order. It keeps the list of visible buttons in row order as buttons come and go, and
// refreshes every button after any tap in the row and after any upgrade's purchase (also one
// made elsewhere, by the automatic player), so the whole row always shows what can be bought.
//
// Positions are anchored positions in the content, in canvas units: the first visible button
// buttonsSpacing from the content's left edge, buttonsSpacing between buttons of one tab and
// buttonsTabsSpacing between tabs. Buttons and tab pictures come from the object pool.
class ButtonsRowController final : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "ButtonsRowController";
  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    using C = ButtonsRowController;
    return std::tuple{Field{"buttonsSpacing", &C::buttonsSpacing},
                      Field{"buttonsTabsSpacing", &C::buttonsTabsSpacing},
                      Field{"buttonsAnimationMoveTime", &C::buttonsAnimationMoveTime},
                      Field{"buttonChangeStateAnimationTime", &C::buttonChangeStateAnimationTime},
                      Field{"buttonsMoveAnimationCurve", &C::buttonsMoveAnimationCurve},
                      Field{"upgradeButtonTemplate", &C::upgradeButtonTemplate, FieldUse::Required},
                      Field{"tabControllerTemplate", &C::tabControllerTemplate, FieldUse::Required},
                      Field{"viewport", &C::viewport},
                      Field{"scrollRect", &C::scrollRect, FieldUse::Required},
                      Field{"tabPanel", &C::tabPanel, FieldUse::Required},
                      Field{"tabsSettings", &C::tabsSettings, FieldUse::Required},
                      Field{"buttonsSettings", &C::buttonsSettings, FieldUse::Required}};
  }
  void Validate(platform::DataIssues& issues) const;

  // The pages of the enabled tabs, in the order their ids first appear; tabs sharing an id are
  // merged and sorted again. Items without their own look take it from buttonsSettings first.
  static std::vector<TabContainer> BuildTabContainers(const Settings::UI::Tabs::TabsSettings& tabsSettings,
                                                      const Settings::UI::Tabs::ButtonsSettings* buttonsSettings);

  bool IsBuilt() const { return built; }
  // Every button, and the visible ones, in row order.
  const std::vector<ButtonBase*>& AllButtons() const { return allButtons; }
  const std::vector<ButtonBase*>& EnabledButtons() const { return enabledButtons; }
  const std::vector<TabController*>& TabControllers() const { return tabs; }
  TabsManager* GetTabsManager() const { return tabsManager.get(); }
  ButtonsStateManager* GetButtonsStateManager() const { return buttonsStateManager.get(); }

  void SetSettings(const Settings::UI::Tabs::TabsSettings* tabs, const Settings::UI::Tabs::ButtonsSettings* buttons);
  void SetTemplates(ButtonBase* button, TabController* tab);
  void SetScrollRect(platform::ui::ScrollView* view, platform::ui::RectTransform* viewportRect);
  void SetTabPanel(platform::ui::VerticalLayoutGroup* panel);
  void SetSpacing(float buttons, float tabs);
  void SetAnimationTimes(float move, float changeState);

  void Start() override;
  void OnDestroy() override;

  ButtonsRowController();
  ~ButtonsRowController() override;

 private:
  platform::Routine BuildRow();
  void Build();
  void SizeContent();
  void RefreshAll();
  void OnVisibleChange(ButtonBase& button, bool isEnabled);

  float buttonsSpacing = 10;
  float buttonsTabsSpacing = 30;
  float buttonsAnimationMoveTime = 0.25f;
  float buttonChangeStateAnimationTime = 0.2f;
  platform::AnimationCurve buttonsMoveAnimationCurve = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
  platform::Handle<ButtonBase> upgradeButtonTemplate;
  platform::Handle<TabController> tabControllerTemplate;
  platform::Handle<platform::ui::RectTransform> viewport;
  platform::Handle<platform::ui::ScrollView> scrollRect;
  platform::Handle<platform::ui::VerticalLayoutGroup> tabPanel;
  const Settings::UI::Tabs::TabsSettings* tabsSettings = nullptr;
  const Settings::UI::Tabs::ButtonsSettings* buttonsSettings = nullptr;

  bool built = false;
  platform::Handle<platform::ui::Canvas> canvas;
  std::vector<ButtonBase*> allButtons;
  std::vector<ButtonBase*> enabledButtons;
  std::vector<TabController*> tabs;
  // Declared after the lists they read, so they go first.
  std::unique_ptr<TabsManager> tabsManager;
  std::unique_ptr<ButtonsStateManager> buttonsStateManager;
  std::vector<std::pair<platform::Handle<ButtonBase>, platform::EventToken>> clickTokens;
  std::vector<std::pair<ListItems::UpgradeListItem*, platform::EventToken>> levelTokens;
};

}  // namespace UI::BottomList::Buttons

#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <string>
#include <string_view>
#include <tuple>

namespace platform {
class DataIssues;
class BreakHost;
}  // namespace platform

namespace UI {

// The desktop's rewarded break: when the break host opens a break, a full-screen panel covers the
// interface with a countdown and the reward it will pay. The countdown runs in game time; at its
// end the break is finished (the host answers the key and the reward is paid) and the panel
// closes. The close button cancels the break early, which pays nothing. Without a break host
// the panel never shows.
class BreakPanel : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "BreakPanel";
  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    using C = BreakPanel;
    return std::tuple{Field{"panel", &C::panel, FieldUse::Required},
                      Field{"countdownText", &C::countdownText, FieldUse::Required},
                      Field{"rewardText", &C::rewardText}, Field{"closeButton", &C::closeButton, FieldUse::Required},
                      Field{"breakSeconds", &C::breakSeconds}};
  }
  // The break lasts more than 0 seconds.
  void Validate(platform::DataIssues& issues) const;

  void SetParts(platform::SceneObject* panelObject, platform::ui::Text* countdown, platform::ui::Text* reward,
                platform::ui::Button* close);
  void SetBreakSeconds(float seconds) { breakSeconds = seconds; }

  bool IsOpen() const { return isOpen; }
  float RemainingSeconds() const { return remaining; }
  // The player's early close: the break is cancelled and nothing is paid.
  void Close();

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnBreakOpened(const std::string& key);
  void Hide();
  void ShowCountdown();
  platform::BreakHost* Host() const;

  platform::Handle<platform::SceneObject> panel;
  platform::Handle<platform::ui::Text> countdownText;
  platform::Handle<platform::ui::Text> rewardText;
  platform::Handle<platform::ui::Button> closeButton;
  float breakSeconds = 5;

  bool isOpen = false;
  float remaining = 0;
  int shownSeconds = -1;
  // The break host subscribed to, so the token is only handed back to that one.
  platform::BreakHost* subscribed = nullptr;
  platform::EventToken openedToken, closeToken;
};

}  // namespace UI

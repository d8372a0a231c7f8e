#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/ui/Button.h"

#include <string>
#include <string_view>
#include <tuple>

namespace platform {
class DataIssues;
}

namespace UI {

// The window that asks the player to rate the game. Shown, it fades in and listens to its two
// buttons: the rate button opens the store page and closes the window, the cancel button only
// closes it. Closing drops the button handlers at once, fades the window out and then switches
// its object off. Every picture and text of the window needs an alpha adapter to take part in
// the fades.
class RateWindow final : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "RateWindow";
  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    return std::tuple{Field{"rateButton", &RateWindow::rateButton, FieldUse::Required},
                      Field{"cancelButton", &RateWindow::cancelButton, FieldUse::Required},
                      Field{"googlePlayGameURL", &RateWindow::googlePlayGameURL, FieldUse::Required},
                      Field{"showTime", &RateWindow::showTime}, Field{"hideTime", &RateWindow::hideTime}};
  }
  // The store address must be one the open-address service accepts; times are 0 or more.
  void Validate(platform::DataIssues& issues) const;

  // Switches the window's object on and fades it in over showTime. Ignored while it is shown.
  void Show();
  // Between Show and the start of closing.
  bool IsShown() const { return isShown; }
  // Closes the window as its cancel button does (for the automatic player).
  void SimulateCancel();

  void SetButtons(platform::ui::Button* rate, platform::ui::Button* cancel);
  void SetGooglePlayGameURL(std::string value) { googlePlayGameURL = std::move(value); }
  void SetShowTime(float value) { showTime = value; }
  void SetHideTime(float value) { hideTime = value; }

  // Switched off by anyone: the buttons are let go, so a later Show starts afresh.
  void OnDisable() override;

 private:
  void Hide();
  void OnRateButtonClick();
  void RemoveHandlers();

  platform::Handle<platform::ui::Button> rateButton;
  platform::Handle<platform::ui::Button> cancelButton;
  std::string googlePlayGameURL;
  float showTime = 0.3f;
  float hideTime = 0.3f;

  bool isShown = false;
  platform::EventToken rateClickToken;
  platform::EventToken rateHideToken;
  platform::EventToken cancelHideToken;
};

}  // namespace UI

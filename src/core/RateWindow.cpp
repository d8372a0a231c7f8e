/*
 * Takes the window through its cycle of shown, closing and off. The isShown flag guards both ends:
 * Show does nothing while it is set, Hide nothing while it is clear. Hide clears the flag and the
 * click handlers before the fade starts, and the object goes off only in the fade's closing
 * action. OnDisable repeats the clean-up for a switch-off that did not come through Hide.
 */
#include "core/RateWindow.h"

#include "platform/Log.h"
#include "platform/OpenAddress.h"
#include "platform/SceneObject.h"
#include "platform/data/DataIssues.h"
#include "runtime/ColorAnimation.h"

#include <string>

namespace UI {
namespace {

using Utilities::AlphaAnimation::ColorAnimation;

// A button that is already gone is skipped, but its token is cleared all the same.
void Drop(platform::Handle<platform::ui::Button>& button, platform::EventToken& token) {
  if (platform::ui::Button* b = button.Get()) b->OnClick().Unsubscribe(token);
  token = {};
}

}  // namespace

void RateWindow::Validate(platform::DataIssues& issues) const {
  if (const std::string_view why = platform::OpenAddress::Refusal(googlePlayGameURL); !why.empty())
    issues.Add("googlePlayGameURL", std::string("the store page cannot be opened: ") + std::string(why));
  // Written as !(x >= 0) so that NaN is refused too; x < 0 would let it pass.
  if (!(showTime >= 0)) issues.Add("showTime", "must be 0 or more seconds");
  if (!(hideTime >= 0)) issues.Add("hideTime", "must be 0 or more seconds");
}

void RateWindow::SetButtons(platform::ui::Button* rate, platform::ui::Button* cancel) {
  // Must come first, while the handles still point to the buttons that gave out the tokens.
  RemoveHandlers();
  rateButton = rate;
  cancelButton = cancel;
}

void RateWindow::Show() {
  if (isShown) return;
  // The object's own switch has to be on before the test below can tell whether a parent is off.
  Object().SetActive(true);
  // A window under a switched-off parent could never be closed again, and its handlers would
  // outlive it: better not to show it at all.
  if (!IsActiveAndEnabled()) {
    platform::Log::Warning("RateWindow: {} is not in an active part of the scene; not shown", Object().Name());
    return;
  }
  isShown = true;
  if (platform::ui::Button* rate = rateButton.Get()) {
    rateClickToken = rate->OnClick().Subscribe([this] { OnRateButtonClick(); });
    rateHideToken = rate->OnClick().Subscribe([this] { Hide(); });
  }
  if (platform::ui::Button* cancel = cancelButton.Get())
    cancelHideToken = cancel->OnClick().Subscribe([this] { Hide(); });
  ColorAnimation::AnimateAlpha(*this, 0.0f);
  ColorAnimation::AnimateAlpha(*this, 1.0f, showTime);
}

void RateWindow::SimulateCancel() {
  if (isShown) Hide();
}

void RateWindow::Hide() {
  if (!isShown) return;
  isShown = false;
  RemoveHandlers();
  // The action may be handed null in place of the window, hence the test.
  ColorAnimation::AnimateAlpha(*this, 0.0f, hideTime, [](RateWindow* window) {
    if (window) window->Object().SetActive(false);
  });
}

void RateWindow::OnRateButtonClick() { platform::OpenAddress::Open(GetEngine(), googlePlayGameURL); }

void RateWindow::RemoveHandlers() {
  Drop(rateButton, rateClickToken);
  Drop(rateButton, rateHideToken);
  Drop(cancelButton, cancelHideToken);
}

void RateWindow::OnDisable() {
  isShown = false;
  RemoveHandlers();
}

}  // namespace UI

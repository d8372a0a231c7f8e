#include "ui/BreakPanel.h"

#include "platform/Engine.h"
#include "platform/data/DataIssues.h"
#include "platform/host/BreakHost.h"
#include "platform/host/Host.h"

#include <cmath>
#include <string>

namespace UI {

void BreakPanel::Validate(platform::DataIssues& issues) const {
  if (!(breakSeconds > 0)) issues.Add("breakSeconds", "must be more than 0 seconds");
}

void BreakPanel::SetParts(platform::SceneObject* panelObject, platform::ui::Text* countdown, platform::ui::Text* reward,
                          platform::ui::Button* close) {
  panel = panelObject;
  countdownText = countdown;
  rewardText = reward;
  closeButton = close;
}

platform::BreakHost* BreakPanel::Host() const { return platform::Host::Of(GetEngine()).Break(); }

void BreakPanel::OnEnable() {
  // Shown only while a break is open, also after being switched off in the middle of one.
  if (platform::SceneObject* p = panel.Get()) p->SetActive(false);
}

void BreakPanel::Start() {
  if (platform::SceneObject* p = panel.Get(); p && !isOpen) p->SetActive(false);
  subscribed = Host();
  if (subscribed)
    openedToken = subscribed->BreakOpened.Subscribe([this](const std::string& key) { OnBreakOpened(key); });
}

void BreakPanel::OnDisable() {
  // A break left open would refuse every later request: switched off, the panel cancels it.
  if (!isOpen) return;
  isOpen = false;
  if (platform::ui::Button* close = closeButton.Get()) close->OnClick().Unsubscribe(closeToken);
  closeToken = {};
  if (subscribed && subscribed == Host()) subscribed->Cancel();
}

void BreakPanel::OnDestroy() {
  // The host may have dropped its back end since; only the one subscribed to gets its token back.
  if (subscribed && subscribed == Host()) subscribed->BreakOpened.Unsubscribe(openedToken);
  subscribed = nullptr;
}

void BreakPanel::OnBreakOpened(const std::string& key) {
  // The host refuses a second break while one is open, so this only ever starts a fresh one.
  isOpen = true;
  remaining = breakSeconds;
  shownSeconds = -1;
  if (platform::SceneObject* p = panel.Get()) p->SetActive(true);
  if (platform::ui::Text* reward = rewardText.Get()) reward->SetText(key);
  if (platform::ui::Button* close = closeButton.Get()) closeToken = close->OnClick().Subscribe([this] { Close(); });
  ShowCountdown();
}

void BreakPanel::Update() {
  if (!isOpen) return;
  remaining -= GetEngine().Time().DeltaTime();
  if (remaining > 0) {
    ShowCountdown();
    return;
  }
  Hide();
  if (platform::BreakHost* host = Host()) host->Finish();
}

void BreakPanel::Close() {
  if (!isOpen) return;
  Hide();
  if (platform::BreakHost* host = Host()) host->Cancel();
}

void BreakPanel::Hide() {
  if (!isOpen) return;
  isOpen = false;
  remaining = 0;
  if (platform::ui::Button* close = closeButton.Get()) close->OnClick().Unsubscribe(closeToken);
  closeToken = {};
  if (platform::SceneObject* p = panel.Get()) p->SetActive(false);
}

void BreakPanel::ShowCountdown() {
  const int seconds = static_cast<int>(std::ceil(remaining));
  if (seconds == shownSeconds) return;
  shownSeconds = seconds;
  if (platform::ui::Text* text = countdownText.Get()) text->SetText(std::to_string(seconds));
}

}  // namespace UI

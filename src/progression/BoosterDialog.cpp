/*
 * Shows one bonus at a time and hands its answer to the callback given to Show. The plain button
 * goes through OnCollect straight to Answer, while the video button asks the host bridge and
 * reaches Answer only if the bridge calls back. Answer hides the dialog and then calls the
 * callback once. isShowed guards the way in and out, and awaitingVideo ties a host reply to a
 * showing that asked for a video. The answer handlers live for one showing, the click sounds until
 * the dialog is destroyed.
 */
#include "progression/BoosterDialog.h"

#include "audio/AudioSourceListener.h"
#include "audio/SoundSettings.h"
#include "audio/SoundType.h"
#include "host/SendMsgAndroidUtil.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/data/DataIssues.h"
#include "progression/Bonus.h"
#include "runtime/ColorAnimation.h"
#include "runtime/TransformUtils.h"

#include <fmt/format.h>

#include <cmath>

namespace UI {
namespace {

using Utilities::TransformUtils;
using Utilities::AlphaAnimation::ColorAnimation;

void Drop(const platform::Handle<platform::ui::Button>& button, platform::EventToken& token) {
  if (platform::ui::Button* b = button.Get()) b->OnClick().Unsubscribe(token);
  token = {};
}

}  // namespace

void BoosterDialog::Validate(platform::DataIssues& issues) const {
  // Written as a negated test so that NaN, which fails the comparison, is reported too.
  if (!(appearTime >= 0) || !std::isfinite(appearTime)) issues.Add("appearTime", "must be 0 or more seconds");
}

// A half goes to the even side, so 30 s (0.5) reads 0 while 31 s reads 1.
std::string BoosterDialog::MinutesLabel(float seconds) {
  // nearbyint rounds halves to even under the default rounding mode: 90 s and 150 s both read 2.
  return fmt::format("增加 {} 分", static_cast<long long>(std::nearbyint(static_cast<double>(seconds) / 60.0)));
}

void BoosterDialog::SetParts(platform::ui::Image* innerImage, platform::ui::Text* text, platform::ui::Text* plainLabel,
                             platform::ui::Text* videoLabel, platform::ui::Button* plain, platform::ui::Button* video) {
  inner = innerImage;
  boosterText = text;
  collectText = plainLabel;
  collectRewardedText = videoLabel;
  collect = plain;
  collectRewarded = video;
  // Awake may have run before the buttons were known, so the sounds are tried again here.
  AttachClickSounds();
}

void BoosterDialog::Awake() {
  ColorAnimation::AnimateAlpha(*this, 0.0f);
  AttachClickSounds();
}

void BoosterDialog::Start() {
  // A Show can come before Start, and that showing must stay up.
  if (!isShowed) Object().SetActive(false);
}

void BoosterDialog::AttachClickSounds() {
  // Leaving without setting the flag lets a later call try again once there is a button.
  if (soundsAttached || !collect.Get()) return;
  soundsAttached = true;
  auto play = [this] {
    const Game::Audio::SoundSettings* sounds = soundSettings ? soundSettings : Game::Audio::SoundSettings::Current();
    if (!sounds) return;
    if (Game::Audio::AudioSourceListener* source = sounds->GetAudioSource(Game::Audio::SoundType::UIElementClick))
      source->Play(false);
  };
  plainSoundToken = collect.Get()->OnClick().Subscribe(play);
  if (platform::ui::Button* video = collectRewarded.Get()) videoSoundToken = video->OnClick().Subscribe(play);
}

void BoosterDialog::Show(const Game::Bonus& bonus, Callback answer) {
  if (isShowed) return;
  // Switched on first, because the check below fails on an inactive object.
  Object().SetActive(true);
  // Under a switched-off parent it could never be answered.
  if (!IsActiveAndEnabled()) {
    platform::Log::Warning("BoosterDialog: {} is not in an active part of the scene; not shown", Object().Name());
    return;
  }
  callback = std::move(answer);
  isShowed = true;
  awaitingVideo = false;
  if (platform::ui::Text* text = boosterText.Get()) text->SetText(bonus.BonusText());
  if (platform::ui::Text* text = collectText.Get()) text->SetText(MinutesLabel(bonus.BonusDuration()));
  if (platform::ui::Text* text = collectRewardedText.Get()) text->SetText(MinutesLabel(bonus.BonusRewardedDuration()));

  // Starts from fully transparent, also when a fade-out was still under way.
  ColorAnimation::AnimateAlpha(*this, 0.0f);
  ColorAnimation::AnimateAlpha(*this, 1.0f, appearTime);
  if (platform::ui::Image* panel = inner.Get()) {
    panel->Object().GetTransform().SetLocalScale({0, 0, 0});
    TransformUtils::MoveScale(panel->Object(), {1, 1, 1}, appearTime);
  }
  if (platform::ui::Button* plain = collect.Get()) plainToken = plain->OnClick().Subscribe([this] { OnCollect(); });
  if (platform::ui::Button* video = collectRewarded.Get())
    videoToken = video->OnClick().Subscribe([this] { OnCollectRewarded(); });
  if (SendMsgAndroidUtil* sender = SendMsgAndroidUtil::Instance()) sender->ClickOpenUIBtn(PanelName);
}

// Runs the buttons' handlers without their click events, so no click sound is heard.
void BoosterDialog::SimulateClick(bool rewarded) {
  if (rewarded)
    OnCollectRewarded();
  else
    OnCollect();
}

void BoosterDialog::OnCollect() {
  if (isShowed) Answer(false);
}

void BoosterDialog::OnCollectRewarded() {
  if (!isShowed) return;
  SendMsgAndroidUtil* sender = SendMsgAndroidUtil::Instance();
  if (!sender) {
    platform::Log::Warning("BoosterDialog: no host bridge in the scene; no video, the dialog stays open");
    return;
  }
  // Set before asking, so a reply that comes within the call counts. The plain button still works
  // meanwhile.
  awaitingVideo = true;
  // The bridge keeps the first action of a key for good, so it must find whichever showing is
  // current when the host answers.
  const platform::Handle<BoosterDialog> self(this);
  // The object's name makes the key, so dialogs that share a name would share the first one's
  // action.
  sender->ClickWatchAdBtn(Object().Name() + "Panel", [self] {
    if (BoosterDialog* dialog = self.Get()) dialog->OnRewardedVideoWatched();
  });
}

void BoosterDialog::OnRewardedVideoWatched() {
  // An answer for a showing already taken another way (or never asked) takes nothing.
  if (isShowed && awaitingVideo) Answer(true);
}

void BoosterDialog::Answer(bool isRewarded) {
  // Hidden first, so a callback that shows the dialog again is not undone.
  Callback answer = std::move(callback);
  // A moved-from std::function may still hold something, so it is emptied by hand.
  callback = {};
  Hide();
  if (answer) answer(isRewarded);
}

void BoosterDialog::Hide() {
  if (!isShowed) return;
  isShowed = false;
  awaitingVideo = false;
  if (platform::ui::Image* panel = inner.Get()) TransformUtils::MoveScale(panel->Object(), {0, 0, 0}, appearTime);
  // The object stays active until the fade ends, but the answer handlers go at once, so a second
  // tap during the fade gives no second answer.
  ColorAnimation::AnimateAlpha(*this, 0.0f, appearTime, [](BoosterDialog* dialog) {
    // A Show during the fade keeps the dialog up.
    if (dialog && !dialog->isShowed) dialog->Object().SetActive(false);
  });
  DetachAnswerHandlers();
}

void BoosterDialog::DetachAnswerHandlers() {
  Drop(collect, plainToken);
  Drop(collectRewarded, videoToken);
}

// The handlers hold a plain this, so none of the four may outlive the dialog.
void BoosterDialog::OnDestroy() {
  DetachAnswerHandlers();
  Drop(collect, plainSoundToken);
  Drop(collectRewarded, videoSoundToken);
}

}  // namespace UI

/*
 * Takes one payout from opening to payment. Show stores the amount, starts the fade and subscribes
 * the collect handlers; a collect works out its sum, hands it to Pay and then calls Hide, which
 * drops those handlers and reports the closing. The video collect takes a detour through the host
 * and pays when the answer comes. The isShowed flag gates all of this, so a second click after a
 * collect pays nothing.
 */
#include "progression/EarningsDialog.h"

#include "audio/AudioSourceListener.h"
#include "audio/SoundSettings.h"
#include "audio/SoundType.h"
#include "core/AbbrevationUtility.h"
#include "core/GameData.h"
#include "host/SendMsgAndroidUtil.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/data/DataIssues.h"
#include "runtime/ColorAnimation.h"
#include "runtime/CoroutineUtils.h"
#include "runtime/TransformUtils.h"

#include <fmt/format.h>

#include <cmath>

namespace UI {
namespace {

using Game::Audio::SoundType;
using Utilities::TransformUtils;
using Utilities::AlphaAnimation::ColorAnimation;

constexpr float FadeTime = 0.15f;
constexpr float PopTime = 0.15f;
constexpr float CollectButtonGrowTime = 0.4f;

// The token is cleared even when the button is already gone, so it can't be used again.
void Drop(const platform::Handle<platform::ui::Button>& button, platform::EventToken& token) {
  if (platform::ui::Button* b = button.Get()) b->OnClick().Unsubscribe(token);
  token = {};
}

}  // namespace

void EarningsDialog::Validate(platform::DataIssues& issues) const {
  if (gemAmount < 0) issues.Add("gemAmount", fmt::format("must not be negative, got {}", gemAmount));
  if (rewardedMultiplier < 0)
    issues.Add("rewardedMultiplier", fmt::format("must not be negative, got {}", rewardedMultiplier));
  // The negated comparison also catches NaN, for which >= is false; isfinite then rules out
  // infinity.
  if (!(collectButtonAppearDelay >= 0) || !std::isfinite(collectButtonAppearDelay))
    issues.Add("collectButtonAppearDelay", "must be 0 or more seconds");
}

void EarningsDialog::SetParts(platform::ui::Text* caption, platform::ui::Text* amount, platform::ui::Text* gemPrice,
                              platform::ui::Text* videoLabel, platform::ui::Image* inner, platform::ui::Button* plain,
                              platform::ui::Button* video, platform::ui::Button* gem) {
  earningsText = caption;
  earningsAmountText = amount;
  gemAmountText = gemPrice;
  rewardedMultiplierText = videoLabel;
  innerImage = inner;
  getMoney = plain;
  getMoneyRewarded = video;
  getMoneyGem = gem;
  // Awake may have run before the buttons were set, in which case it attached no sounds; this
  // makes up for it.
  AttachClickSounds();
}

void EarningsDialog::Awake() {
  ColorAnimation::AnimateAlpha(*this, 0.0f);
  AttachClickSounds();
}

// A Show that came before Start must win, so the object is switched off only when nothing is
// showing.
void EarningsDialog::Start() {
  if (!isShowed) Object().SetActive(false);
}

void EarningsDialog::AttachClickSounds() {
  // Runs once the plain button exists, from Awake or SetParts, whichever comes first with it. The
  // flag prevents doubled sounds, but it also means that a video or gem button set later gets
  // none.
  if (soundsAttached || !getMoney.Get()) return;
  soundsAttached = true;
  plainSoundToken = getMoney.Get()->OnClick().Subscribe([this] { PlaySound(SoundType::UICollectMoneyClick); });
  if (platform::ui::Button* video = getMoneyRewarded.Get())
    videoSoundToken = video->OnClick().Subscribe([this] { PlaySound(SoundType::UICollectMoneyRewardedClick); });
  if (platform::ui::Button* gem = getMoneyGem.Get())
    gemSoundToken = gem->OnClick().Subscribe([this] { PlaySound(SoundType::UICollectMoneyRewardedClick); });
}

void EarningsDialog::PlaySound(SoundType soundType) const {
  // Settings assigned to the dialog take precedence over the current global ones.
  const Game::Audio::SoundSettings* sounds = soundSettings ? soundSettings : Game::Audio::SoundSettings::Current();
  if (!sounds) return;
  if (Game::Audio::AudioSourceListener* source = sounds->GetAudioSource(soundType)) source->Play(false);
}

void EarningsDialog::Show(std::string_view caption, float amount, std::string_view /*eventName*/, bool interstitial) {
  Show(caption, amount, interstitial);
  if (SendMsgAndroidUtil* sender = SendMsgAndroidUtil::Instance()) sender->ClickOpenUIBtn("EarningsDialogPanel");
}

void EarningsDialog::Show(std::string_view caption, float amount, bool /*interstitial*/) {
  if (isShowed) return;
  // The object is switched on first, because the check below also depends on its own active state.
  Object().SetActive(true);
  // Under a switched-off parent it could never be collected, and its handlers would outlive it.
  if (!IsActiveAndEnabled()) {
    platform::Log::Warning("EarningsDialog: {} is not in an active part of the scene; not shown", Object().Name());
    return;
  }
  // The plain button starts at zero size and grows in only after the fade and the delay.
  if (platform::ui::Button* plain = getMoney.Get()) plain->Object().GetTransform().SetLocalScale({0, 0, 0});
  if (platform::ui::Image* inner = innerImage.Get()) {
    inner->Object().GetTransform().SetLocalScale({0, 0, 0});
    TransformUtils::MoveScale(inner->Object(), {1, 1, 1}, PopTime);
  }
  // The call without a time sets the starting alpha, from which the second call fades in.
  ColorAnimation::AnimateAlpha(*this, 0.0f);
  ColorAnimation::AnimateAlpha(*this, 1.0f, FadeTime, [](EarningsDialog* dialog) {
    // The dialog may have been destroyed, collected or switched off while the fade ran.
    if (!dialog || !dialog->isShowed || !dialog->IsActiveAndEnabled()) return;
    platform::Handle<platform::SceneObject> button;
    if (platform::ui::Button* plain = dialog->getMoney.Get()) button = &plain->Object();
    const platform::AnimationCurve curve = dialog->getMoneyButtonAppearCurve;
    // The wait starts when the fade ends: with the default delay of 1 s the button begins to grow
    // after 0.15 + 1 = 1.15 s and is full size at 1.55 s. A handle is captured, since the button
    // may be gone by then.
    dialog->StartCoroutine(Utilities::CoroutineUtils::Delay(dialog->collectButtonAppearDelay, [button, curve] {
      if (platform::SceneObject* o = button.Get())
        TransformUtils::MoveScale(*o, {1, 1, 1}, CollectButtonGrowTime, curve);
    }));
  });

  // Subscribed anew for each showing and dropped in Hide; the isShowed check at the top keeps a
  // second Show from doubling the handlers and so losing the first tokens.
  if (platform::ui::Button* plain = getMoney.Get()) plainToken = plain->OnClick().Subscribe([this] { OnGetMoney(); });
  if (platform::ui::Button* video = getMoneyRewarded.Get())
    videoToken = video->OnClick().Subscribe([this] { OnGetMoneyRewarded(); });
  if (platform::ui::Button* gem = getMoneyGem.Get()) gemToken = gem->OnClick().Subscribe([this] { OnGetMoneyGem(); });

  isShowed = true;
  awaitingVideo = false;
  UpdateGemButton();
  // Gems still flying to their counter when the dialog opens can make the price payable.
  gemBalanceToken = GameData::MoneyChange().Subscribe([this](float, MoneyType type) {
    if (type == MoneyType::Gem) UpdateGemButton();
  });
  if (platform::ui::Text* price = gemAmountText.Get()) price->SetText(std::to_string(gemAmount));

  if (platform::ui::Text* text = earningsText.Get()) text->SetText(caption);
  earnedMoney = amount;
  if (platform::ui::Text* text = earningsAmountText.Get())
    text->SetText("+" + Utilities::AbbrevationUtility::AbbreviateNumber(earnedMoney, true));
  if (platform::ui::Text* text = rewardedMultiplierText.Get())
    text->SetText(fmt::format("收集 x{}", rewardedMultiplier));
  // Raised last, so listeners find the amount, the texts and the flags already set.
  EarningsDialogVisibilityChange.Raise(true);
}

void EarningsDialog::UpdateGemButton() {
  // A balance equal to the price is enough: with a price of 10, 10 gems enable the button and 9 do
  // not.
  if (platform::ui::Button* gem = getMoneyGem.Get())
    gem->SetInteractable(GameData::GetMoney(MoneyType::Gem) >= static_cast<float>(gemAmount));
}

void EarningsDialog::SimulateClick(bool rewarded) {
  if (rewarded)
    OnGetMoneyRewarded();
  else
    OnGetMoney();
}

void EarningsDialog::OnGetMoney() {
  if (!isShowed) return;
  Pay(earnedMoney);
  Hide();
}

void EarningsDialog::OnGetMoneyRewarded() {
  if (!isShowed) return;
  SendMsgAndroidUtil* sender = SendMsgAndroidUtil::Instance();
  if (!sender) {
    platform::Log::Warning("EarningsDialog: no host bridge in the scene; no video, the dialog stays open");
    return;
  }
  // Set before the request, so that an answer given within the call itself would still count.
  awaitingVideo = true;
  // The bridge keeps the first action of a key for good, so it must find whichever showing is
  // current when the host answers.
  const platform::Handle<EarningsDialog> self(this);
  sender->ClickWatchAdBtn(Object().Name(), [self] {
    if (EarningsDialog* dialog = self.Get()) dialog->OnRewardedVideoWatched();
  });
}

void EarningsDialog::OnRewardedVideoWatched() {
  // An answer for a showing already collected another way (or never asked) pays nothing.
  if (!isShowed || !awaitingVideo) return;
  // Multiplied as double to keep precision on large amounts; 100 earned with a multiplier of 2
  // pays 200. Hide clears awaitingVideo, so a repeated answer pays nothing.
  Pay(static_cast<double>(earnedMoney) * rewardedMultiplier);
  Hide();
}

void EarningsDialog::OnGetMoneyGem() {
  if (!isShowed) return;
  // The balance is checked again here rather than relying on the button's state.
  if (GameData::GetMoney(MoneyType::Gem) < static_cast<float>(gemAmount)) return;
  GameData::IncreaseMoney(-static_cast<float>(gemAmount), MoneyType::Gem, false);
  // With the factor of 3, 100 earned pays 300 for the gem price.
  Pay(static_cast<double>(earnedMoney) * GemPayoutFactor);
  Hide();
}

// Adds to the precise balance, not the float one, where a small payout could be lost to rounding.
// lastPayout must be set before Hide, whose event listeners read it.
void EarningsDialog::Pay(double amount) {
  lastPayout = amount;
  GameData::SetMoneyPrecise(GameData::GetMoneyPrecise(MoneyType::Money) + amount, MoneyType::Money, false);
}

void EarningsDialog::Hide() {
  if (!isShowed) return;
  // Cleared before the fade starts, because the fade's end looks at this flag to decide whether to
  // switch the object off.
  isShowed = false;
  awaitingVideo = false;
  ColorAnimation::AnimateAlpha(*this, 0.0f, FadeTime, [](EarningsDialog* dialog) {
    // A Show during the fade keeps the dialog up.
    if (dialog && !dialog->isShowed) dialog->Object().SetActive(false);
  });
  DetachCollectHandlers();
  EarningsDialogVisibilityChange.Raise(false);
}

void EarningsDialog::DetachCollectHandlers() {
  GameData::MoneyChange().Unsubscribe(gemBalanceToken);
  Drop(getMoney, plainToken);
  Drop(getMoneyRewarded, videoToken);
  Drop(getMoneyGem, gemToken);
}

void EarningsDialog::OnDestroy() {
  // The event belongs to GameData and not to the dialog, so a handler left there would call into a
  // destroyed object.
  if (gemBalanceToken.id != 0) GameData::MoneyChange().Unsubscribe(gemBalanceToken);
  Drop(getMoney, plainSoundToken);
  Drop(getMoneyRewarded, videoSoundToken);
  Drop(getMoneyGem, gemSoundToken);
}

}  // namespace UI

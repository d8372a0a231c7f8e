#pragma once

#include "audio/SoundType.h"
#include "platform/AnimationCurve.h"
#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>
#include <string_view>
#include <tuple>

namespace platform {
class DataIssues;
}
namespace Game::Audio {
class SoundSettings;
}

namespace UI {

// The dialog that pays an amount: the offline earnings and the level rewards. It pops in with
// the amount and three ways to collect it: plain, multiplied after a rewarded video, or tripled
// for gems. Collected money is not earned experience. One amount at a time: a Show while it is
// showing is ignored, and that amount is not paid.
//
// Every picture and text under it needs an alpha adapter to take part in the fades.
class EarningsDialog final : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "EarningsDialog";
  static constexpr float GemPayoutFactor = 3;
  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    using C = EarningsDialog;
    return std::tuple{Field{"earningsText", &C::earningsText, FieldUse::Required},
                      Field{"earningsAmountText", &C::earningsAmountText, FieldUse::Required},
                      Field{"gemAmountText", &C::gemAmountText},
                      Field{"rewardedMultiplierText", &C::rewardedMultiplierText, FieldUse::Required},
                      Field{"innerImage", &C::innerImage, FieldUse::Required},
                      Field{"getMoney", &C::getMoney, FieldUse::Required},
                      Field{"getMoneyRewarded", &C::getMoneyRewarded, FieldUse::Required},
                      Field{"getMoneyGem", &C::getMoneyGem},
                      Field{"soundSettings", &C::soundSettings},
                      Field{"gemAmount", &C::gemAmount},
                      Field{"rewardedMultiplier", &C::rewardedMultiplier},
                      Field{"collectButtonAppearDelay", &C::collectButtonAppearDelay},
                      Field{"getMoneyButtonAppearCurve", &C::getMoneyButtonAppearCurve}};
  }
  // The gem price and the video factor are not negative, the delay is 0 or more.
  void Validate(platform::DataIssues& issues) const;

  // (true) when it shows, (false) when it hides.
  platform::Event<bool> EarningsDialogVisibilityChange;

  // Shows the dialog, then tells the host the panel "EarningsDialogPanel" opened (also when the
  // dialog was showing already). eventName and interstitial play no part in its behaviour.
  void Show(std::string_view caption, float earnedMoney, std::string_view eventName, bool interstitial = false);
  // The same without the host message.
  void Show(std::string_view caption, float earnedMoney, bool interstitial = false);
  // The video collect when rewarded, else the plain one.
  void SimulateClick(bool rewarded);

  bool IsShowed() const { return isShowed; }
  float EarnedMoney() const { return earnedMoney; }
  // The money the last collect paid (0 before any); read when the dialog reports it hid.
  double LastPayout() const { return lastPayout; }

  void SetParts(platform::ui::Text* caption, platform::ui::Text* amount, platform::ui::Text* gemPrice,
                platform::ui::Text* videoLabel, platform::ui::Image* inner, platform::ui::Button* plain,
                platform::ui::Button* video, platform::ui::Button* gem);
  void SetGemAmount(int value) { gemAmount = value; }
  void SetRewardedMultiplier(int value) { rewardedMultiplier = value; }
  void SetCollectButtonAppearDelay(float value) { collectButtonAppearDelay = value; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnGetMoney();
  void OnGetMoneyRewarded();
  void OnRewardedVideoWatched();
  void OnGetMoneyGem();
  // The gem collect is offered while the balance pays its price.
  void UpdateGemButton();
  void Pay(double amount);
  void Hide();
  void AttachClickSounds();
  void DetachCollectHandlers();
  void PlaySound(Game::Audio::SoundType soundType) const;

  platform::Handle<platform::ui::Text> earningsText;
  platform::Handle<platform::ui::Text> earningsAmountText;
  platform::Handle<platform::ui::Text> gemAmountText;
  platform::Handle<platform::ui::Text> rewardedMultiplierText;
  platform::Handle<platform::ui::Image> innerImage;
  platform::Handle<platform::ui::Button> getMoney;
  platform::Handle<platform::ui::Button> getMoneyRewarded;
  platform::Handle<platform::ui::Button> getMoneyGem;
  const Game::Audio::SoundSettings* soundSettings = nullptr;
  int gemAmount = 10;
  int rewardedMultiplier = 2;
  float collectButtonAppearDelay = 1;
  platform::AnimationCurve getMoneyButtonAppearCurve = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);

  float earnedMoney = 0;
  bool isShowed = false;
  // A video was asked for by this showing: only then does the host's answer pay.
  bool awaitingVideo = false;
  double lastPayout = 0;
  bool soundsAttached = false;
  platform::EventToken plainToken, videoToken, gemToken, gemBalanceToken;
  platform::EventToken plainSoundToken, videoSoundToken, gemSoundToken;
};

}  // namespace UI

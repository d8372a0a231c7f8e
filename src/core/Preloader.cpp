#include "core/Preloader.h"

#include "core/GameData.h"
#include "core/GameSettings.h"
#include "core/ReviewGameController.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "runtime/AlphaAnimatedImage.h"
#include "runtime/ColorAnimation.h"
#include "runtime/CoroutineUtils.h"
#include "runtime/ObjectPool.h"

#include <stdexcept>

namespace Game {
namespace {

// Per engine, so parallel test worlds never hear each other's logo.
struct PreloaderState {
  platform::Event<> logoHided;
  bool hasLogoHided = false;
};

platform::Engine& CurrentEngine() {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) throw std::logic_error("Preloader used with no engine running");
  return *engine;
}

PreloaderState& State() { return CurrentEngine().State<PreloaderState>(); }

void RaiseLogoHided() {
  PreloaderState& state = State();
  if (state.hasLogoHided) return;
  state.hasLogoHided = true;
  state.logoHided.Raise();
}

}  // namespace

platform::Event<>& Preloader::LogoHided() { return State().logoHided; }

bool Preloader::HasLogoHided() { return State().hasLogoHided; }

bool Preloader::IsFirstApplicationLaunch() { return CurrentEngine().Store().GetInt(FirstApplicationLaunchKey, 1) != 0; }

void Preloader::SetIsFirstApplicationLaunch(bool value) {
  CurrentEngine().Store().SetInt(FirstApplicationLaunchKey, value ? 1 : 0);
}

void Preloader::SetReferences(platform::ui::Image* logo, UI::RateWindow* window, const GameSettings* settings) {
  preloaderImage = logo;
  rateWindow = window;
  gameSettings = settings;
}

// The log carries no stack traces to configure, and there is no frame-rate switch to set: the
// window paces frames by the display, the headless loop steps a fixed 1/60 s, and game logic
// reads frame time, so nothing depends on the rate. The window loop keeps the screen awake.
void Preloader::Awake() {
  float showTime = 0;
  float animationTime = 0;
  if (gameSettings) {
    showTime = gameSettings->LogoShowTime();
    animationTime = gameSettings->LogoAnimationTime();
    Utilities::ObjectPool::SetLoggingEnabled(gameSettings->IsLoggingEnabled());
  } else {
    platform::Log::Error("Preloader: no game settings; the logo goes at once");
  }
  FadeLogo(showTime, animationTime);
  if (!ReviewGameController::IsReviewGameWindowShowed()) ReviewGameController::Initialize(rateWindow.Get());
}

void Preloader::FadeLogo(float showTime, float animationTime) {
  using Utilities::AlphaAnimation::AlphaAnimatedImage;
  using Utilities::AlphaAnimation::ColorAnimation;

  platform::ui::Image* logo = preloaderImage.Get();
  if (!logo) {
    // Those waiting for the logo must still hear that it has gone.
    platform::Log::Error("Preloader: no logo image; LogoHided follows after the logo's time");
    Utilities::CoroutineUtils::StartCoroutine(
        Utilities::CoroutineUtils::Delay(showTime + animationTime, [] { RaiseLogoHided(); }));
    return;
  }
  if (!logo->GetComponent<AlphaAnimatedImage>()) logo->Object().AddComponent<AlphaAnimatedImage>();
  ColorAnimation::AnimateAlpha(*logo, 1.0f);
  // The fade's action runs whether the logo is still there or not, so LogoHided always comes.
  ColorAnimation::AnimateAlpha(*logo, 0.0f, animationTime, showTime, [](platform::ui::Image* image) {
    if (image) image->Object().SetActive(false);
    RaiseLogoHided();
  });
}

void Preloader::RequestReview() { ReviewGameController::RequestReview(); }

void Preloader::AddMoney() { GameData::SetMoney(GameData::GetMoney(MoneyType::Money) * 2, MoneyType::Money, true); }

void Preloader::OnDisable() { SetIsFirstApplicationLaunch(false); }

}  // namespace Game

#pragma once

#include "core/RateWindow.h"
#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/ui/Image.h"

#include <string_view>
#include <tuple>

class GameSettings;

namespace Game {

// The start-up: the game runs at once behind a full-screen logo, which this component holds
// opaque for LogoShowTime, fades out over LogoAnimationTime and then switches off, raising
// LogoHided for everything that must wait until the player sees the game. It also copies the
// pool's logging switch, arms the review prompt once, and keeps the first-launch flag.
//
// The logo's object needs an alpha adapter for the fade (one is added when it has none). The
// first-launch flag turns false when this component is first disabled, so it should not sit on
// the logo's object, which goes off as soon as the fade ends.
class Preloader final : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "Preloader";
  static constexpr std::string_view FirstApplicationLaunchKey = "IsFirstApplicationLaunch";

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    return std::tuple{Field{"preloaderImage", &Preloader::preloaderImage, FieldUse::Required},
                      Field{"rateWindow", &Preloader::rateWindow, FieldUse::Required},
                      Field{"gameSettings", &Preloader::gameSettings, FieldUse::Required}};
  }

  // Raised once per run of the engine, after the logo's object has been switched off.
  static platform::Event<>& LogoHided();
  // Whether LogoHided has been raised: for anything that starts listening too late.
  static bool HasLogoHided();
  // A missing key reads as true (the first run); any stored value but 0 reads as true.
  static bool IsFirstApplicationLaunch();

  // Makes the review request now; meant for a control in the scene.
  void RequestReview();
  // Developer operation: doubles the Money balance, with experience.
  void AddMoney();

  void SetReferences(platform::ui::Image* logo, UI::RateWindow* window, const GameSettings* settings);

  void Awake() override;
  void OnDisable() override;

 private:
  static void SetIsFirstApplicationLaunch(bool value);
  void FadeLogo(float showTime, float animationTime);

  platform::Handle<platform::ui::Image> preloaderImage;
  platform::Handle<UI::RateWindow> rateWindow;
  const GameSettings* gameSettings = nullptr;
};

}  // namespace Game

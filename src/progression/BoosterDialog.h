#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Handle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <functional>
#include <string>
#include <string_view>
#include <tuple>

namespace platform {
class DataIssues;
}
namespace Game {
class Bonus;
}
namespace Game::Audio {
class SoundSettings;
}

namespace UI {

// The dialog that offers a bonus: its text and two ways to take it, for its plain duration or,
// after a rewarded video, for its longer one. The answer goes to the callback given to Show
// (true when taken with a video); a video that brings no reward leaves the dialog open.
//
// Every picture and text under it needs an alpha adapter to take part in the fades.
class BoosterDialog final : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "BoosterDialog";
  static constexpr std::string_view PanelName = "BoosterDialogPanel";
  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    using C = BoosterDialog;
    return std::tuple{Field{"inner", &C::inner, FieldUse::Required},
                      Field{"boosterText", &C::boosterText, FieldUse::Required},
                      Field{"collectText", &C::collectText, FieldUse::Required},
                      Field{"collectRewardedText", &C::collectRewardedText, FieldUse::Required},
                      Field{"collect", &C::collect, FieldUse::Required},
                      Field{"collectRewarded", &C::collectRewarded, FieldUse::Required},
                      Field{"soundSettings", &C::soundSettings},
                      Field{"appearTime", &C::appearTime}};
  }
  // The pop-in time is 0 or more seconds.
  void Validate(platform::DataIssues& issues) const;

  using Callback = std::function<void(bool isRewarded)>;
  // Shows the bonus and tells the host the panel opened. A Show while showing is ignored.
  void Show(const Game::Bonus& bonus, Callback callback);
  // The video answer when rewarded, else the plain one.
  void SimulateClick(bool rewarded);
  bool IsShowed() const { return isShowed; }

  // "增加 {0} 分" with the seconds in whole minutes, halves to the even minute.
  static std::string MinutesLabel(float seconds);

  void SetParts(platform::ui::Image* inner, platform::ui::Text* text, platform::ui::Text* plainLabel,
                platform::ui::Text* videoLabel, platform::ui::Button* plain, platform::ui::Button* video);
  void SetSoundSettings(const Game::Audio::SoundSettings* value) { soundSettings = value; }
  void SetAppearTime(float value) { appearTime = value; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnCollect();
  void OnCollectRewarded();
  void OnRewardedVideoWatched();
  void Answer(bool isRewarded);
  void Hide();
  void AttachClickSounds();
  void DetachAnswerHandlers();

  platform::Handle<platform::ui::Image> inner;
  platform::Handle<platform::ui::Text> boosterText;
  platform::Handle<platform::ui::Text> collectText;
  platform::Handle<platform::ui::Text> collectRewardedText;
  platform::Handle<platform::ui::Button> collect;
  platform::Handle<platform::ui::Button> collectRewarded;
  const Game::Audio::SoundSettings* soundSettings = nullptr;
  float appearTime = 0.2f;

  Callback callback;
  bool isShowed = false;
  // A video was asked for by this showing: only then does the host's answer take the bonus.
  bool awaitingVideo = false;
  bool soundsAttached = false;
  platform::EventToken plainToken, videoToken, plainSoundToken, videoSoundToken;
};

}  // namespace UI

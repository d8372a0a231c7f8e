#pragma once

#include "audio/SoundScreens.h"
#include "audio/SoundType.h"
#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"

#include <string_view>
#include <tuple>
#include <vector>

namespace Game::Audio {

class AudioSourceListener;
class SoundSettings;

// The scene's sounds: one AudioSourceListener child per catalogue entry, in catalogue order.
// With sound on, the game starts silent and the global volume rises over one second once the
// logo has gone.
class SoundManager final : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "SoundManager";
  static constexpr float FadeInTime = 1;  // seconds

  static auto Fields() {
    using platform::Field;
    return std::tuple{Field{"gameScreensManager", &SoundManager::gameScreensManager},
                      Field{"soundSettings", &SoundManager::soundSettings}};
  }

  // The first wrapper of that type, or null.
  AudioSourceListener* GetAudioSourceListener(SoundType type) const;
  void SetReferences(SoundScreens* screens, const SoundSettings* settings) {
    gameScreensManager = screens;
    soundSettings = settings;
  }
  // Takes the settings and builds the wrappers anew.
  void Initialize(const SoundSettings* settings);
  const std::vector<platform::Handle<AudioSourceListener>>& SourceListeners() const { return sourceListeners; }

  void Start() override;
  void OnDisable() override;

 private:
  void CreateSourceListeners();
  void FadeIn();

  platform::Handle<SoundScreens> gameScreensManager;
  const SoundSettings* soundSettings = nullptr;
  std::vector<platform::Handle<AudioSourceListener>> sourceListeners;
  platform::EventToken logoToken;
};

}  // namespace Game::Audio

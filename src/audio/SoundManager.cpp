#include "audio/SoundManager.h"

#include "audio/AudioSourceListener.h"
#include "audio/SoundScreens.h"
#include "audio/SoundSettings.h"
#include "core/Preloader.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/audio/AudioListener.h"
#include "runtime/CoroutineUtils.h"
#include "runtime/StringUtils.h"

namespace Game::Audio {

AudioSourceListener* SoundManager::GetAudioSourceListener(SoundType type) const {
  for (const auto& handle : sourceListeners)
    if (AudioSourceListener* listener = handle.Get(); listener && listener->SoundType() == type) return listener;
  return nullptr;
}

void SoundManager::Initialize(const SoundSettings* settings) {
  soundSettings = settings;
  CreateSourceListeners();
}

void SoundManager::CreateSourceListeners() {
  sourceListeners.clear();
  platform::SceneObject& self = Object();
  // Deferred: a caller may still hold an old wrapper for the rest of this frame.
  for (std::size_t i = 0; i < self.ChildCount(); ++i) self.GetScene().Destroy(self.Child(i));
  if (!soundSettings) return;
  sourceListeners.reserve(soundSettings->Sounds().size());
  for (const Sound& sound : soundSettings->Sounds()) {
    platform::SceneObject& child =
        self.GetScene().CreateObject(Utilities::StringUtils::AddSpaces(platform::EnumName(sound.SoundType())), &self);
    auto& listener = child.AddComponent<AudioSourceListener>();
    sourceListeners.emplace_back(&listener);
    listener.Initialize(soundSettings, &sound, gameScreensManager.Get());
  }
}

void SoundManager::Start() {
  // Initialize may have built them already, when the manager was made on first use.
  if (soundSettings && sourceListeners.empty()) CreateSourceListeners();
  // Silent from the start: switched off, it stays so; on, it fades in once the logo has gone.
  platform::AudioListener::Of(GetEngine()).SetGlobalVolume(0);
  if (!SoundSettings::IsSoundOn()) return;
  if (Preloader::HasLogoHided())
    FadeIn();
  else
    logoToken = Preloader::LogoHided().Subscribe([this] { FadeIn(); });
}

void SoundManager::OnDisable() { Preloader::LogoHided().Unsubscribe(logoToken); }

void SoundManager::FadeIn() {
  Preloader::LogoHided().Unsubscribe(logoToken);
  platform::AudioListener& listener = platform::AudioListener::Of(GetEngine());
  StartCoroutine(
      Utilities::CoroutineUtils::LerpFloat(0, 1, FadeInTime, [&listener](float v) { listener.SetGlobalVolume(v); }));
}

}  // namespace Game::Audio

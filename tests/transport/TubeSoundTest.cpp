// The fall sound of a last node: started with the first release, kept on while releases follow,
// faded out half a second after the last drop.
#include "audio/AudioSourceListener.h"
#include "audio/SoundData.h"
#include "audio/SoundManager.h"
#include "audio/SoundScreens.h"
#include "audio/SoundSettings.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClips.h"
#include "platform/data/SettingsStore.h"
#include "support/AssetsFolder.h"
#include "support/DesignerDataHelpers.h"
#include "transport/TubeNode.h"
#include "transport/TubeWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

using Game::Audio::SoundType;
using Game::Tube::TubeNode;

class OneScreen : public Game::Audio::SoundScreens {
 public:
  bool AreScreensCreated() const override { return true; }
  std::optional<platform::Rect> ScreenRect(int) const override { return platform::Rect::FromCenter({0, 0}, {9, 16}); }
};

class TubeSoundTest : public ::testing::Test, public transport_test::TubeWorld {
 protected:
  void SetUp() override {
    // A long clip, so only the node's own stop ends it.
    platform::AudioClips::Of(world.Engine())
        .Add(std::make_shared<platform::AudioClip>("Click", std::vector<float>(44100 * 5, 0.1f)));
    testing_support::AssetsFolder folder;
    folder.Write("scene.json", R"({"objects": []})");
    folder.Write("settings/SoundSettings.json", audio_test::Catalogue());
    platform::Registry registry;
    registry.AddSettings<Game::Audio::SoundSettings>();
    ASSERT_THAT(testing_support::LoadLines(world.Engine(), registry, folder.Path()), testing::IsEmpty());
    const auto* sounds = &platform::SettingsStore::Of(world.Engine()).Get<Game::Audio::SoundSettings>();
    auto& screens = world.Engine().GetScene().CreateObject("Game Screens").AddComponent<OneScreen>();
    world.Engine()
        .GetScene()
        .CreateObject("Sound Manager")
        .AddComponent<Game::Audio::SoundManager>()
        .SetReferences(&screens, sounds);
    world.Step();
    audio = sounds->GetAudioSource(SoundType::OreFallToSmelters2);
    ASSERT_NE(audio, nullptr);

    last = &Node("Last", {});
    last->SetSoundType(SoundType::OreFallToSmelters2);
    last->SetCurrentRequiredTypeID(1);
    for (int i = 0; i < 6; ++i) last->AddPiece(Ore(1));
  }

  Game::Audio::AudioSourceListener* audio = nullptr;
  TubeNode* last = nullptr;
};

TEST_F(TubeSoundTest, TheFallSoundPlaysThroughAReleaseAndFadesHalfASecondAfterTheLastDrop) {
  EXPECT_FALSE(audio->IsPlaying());
  last->SetMaxAllowedPieces(2);  // drops over 0.025 s; the stop is due 0.55 s from now
  EXPECT_TRUE(audio->IsPlaying());
  world.RunFor(0.4);
  last->SetMaxAllowedPieces(2);  // a release while it plays cancels the stop that was due
  world.RunFor(0.4);
  EXPECT_TRUE(audio->IsPlaying()) << "the first stop would have come by now";
  world.RunFor(0.6);
  EXPECT_FALSE(audio->IsPlaying()) << "0.55 s after the second release, then a 0.25 s fade";

  last->SetMaxAllowedPieces(0);  // nothing released: no sound
  world.Step();
  EXPECT_FALSE(audio->IsPlaying());
}

}  // namespace

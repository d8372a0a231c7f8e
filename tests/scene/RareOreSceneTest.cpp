// The rare-ore offer in the real scene, paid through an external host program: four answered
// videos fly the gems to the gem counter, which credits them and counts them as earned, and the
// row cools down.
#include "core/GameData.h"
#include "core/PlayCounters.h"
#include "core/Preloader.h"
#include "platform/SceneObject.h"
#include "platform/host/ExecHost.h"
#include "platform/host/Host.h"
#include "platform/ui/Button.h"
#include "progression/RareOreRewardedListItem.h"
#include "scene/GameScene.h"
#include "support/TestWorld.h"
#include "ui/BottomList/ButtonsRowController.h"
#include "ui/BottomList/UpgradeButton.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Buys the offer by raising its button's click and waits for a separate host process to answer
// each video. Each grant is seen through the play counters, which also show at the end whether the
// gems arrived. Game time and real time both matter here: the world is stepped while the host
// works at its own pace.
const std::filesystem::path kAssets = std::filesystem::path(OREWORKS_SOURCE_DIR) / "assets";

TEST(RareOreScene, TheOfferPaidThroughTheHostRaisesTheGemBalanceAndTheGemsEarned) {
  testing_support::TestWorld world;
  platform::Engine& engine = world.Engine();
  // The backend is in place before the scene loads, so the scene never runs on another one in this
  // test.
  platform::Host::Of(engine).SetBackend(
      std::make_unique<platform::ExecHost>(OREWORKS_SCRIPTED_HOST, std::vector<std::string>{"answer"}));
  scene::GameScene::Load(engine, kAssets);
  ASSERT_TRUE(world.RunUntil(Game::Preloader::HasLogoHided, 5));

  auto* row = engine.GetScene().FindObjectOfType<UI::BottomList::Buttons::ButtonsRowController>();
  ASSERT_NE(row, nullptr);
  UI::BottomList::Buttons::UpgradeButton* offer = nullptr;
  // The offer is recognised by the type of its list item; the second cast leaves null if its
  // button is of another kind.
  for (auto* button : row->AllButtons())
    if (dynamic_cast<UI::ListItems::RareOreRewardedListItem*>(button->GetListItem()))
      offer = dynamic_cast<UI::BottomList::Buttons::UpgradeButton*>(button);
  ASSERT_NE(offer, nullptr) << "the offer has a row of the default kind";

  Game::PlayCounters& counters = Game::PlayCounters::Of(engine);
  const int required =
      static_cast<UI::ListItems::RareOreRewardedListItem*>(offer->GetListItem())->RequiredRewardedAmount();
  // The bound is inclusive, so the loop runs once more than the required amount: 3 gives videos 0
  // to 3, four in all.
  for (int video = 0; video <= required; ++video) {
    const std::int64_t granted = counters.rewardsGranted;
    offer->UpgradeButtonControl()->OnClick().Raise();
    // Real time: the host runs beside the game.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Ends at the grant or after ten real seconds. The short sleep keeps the loop from spinning
    // while the host answers.
    while (counters.rewardsGranted == granted && std::chrono::steady_clock::now() < end) {
      world.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Fails on a timeout, and also if one video is granted twice.
    ASSERT_EQ(counters.rewardsGranted, granted + 1) << "video " << video;
  }
  world.RunFor(2);  // the gems' flight
  const auto& offerItem = *static_cast<UI::ListItems::RareOreRewardedListItem*>(offer->GetListItem());
  EXPECT_FLOAT_EQ(GameData::GetMoney(MoneyType::Gem), static_cast<float>(offerItem.GemAmount()));
  EXPECT_DOUBLE_EQ(counters.gemsEarned, offerItem.GemAmount());
  EXPECT_TRUE(offer->IsTimerRunning()) << "the row cools down";
  EXPECT_EQ(offerItem.PriceText(), "0/" + std::to_string(required));
}

}  // namespace

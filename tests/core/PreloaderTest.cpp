// Start-up: the logo held, faded and switched off before LogoHided, the first-launch flag, and
// the one-time review prompt armed at start.
#include "core/Preloader.h"

#include "core/GameData.h"
#include "core/GameSettings.h"
#include "core/RateWindow.h"
#include "core/ReviewGameController.h"
#include "platform/KeyValueStore.h"
#include "platform/SceneObject.h"
#include "platform/data/DataError.h"
#include "platform/data/DesignerData.h"
#include "platform/data/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiComponents.h"
#include "runtime/AlphaAnimatedImage.h"
#include "runtime/AlphaAnimatedUiText.h"
#include "runtime/ObjectPool.h"
#include "support/AssetsFolder.h"
#include "support/TestWorld.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Game::Preloader;
using Game::ReviewGameController;
using platform::SceneObject;
using testing_support::TestWorld;

// The start-up objects as the game's scene holds them: the logo on a canvas of its own above
// the interface, the rate window hidden on the interface canvas, and the preloader apart from
// both.
constexpr const char* kScene = R"({"objects": [
  {"name": "Interface", "components": [{"type": "Canvas", "sortOrder": 0}],
   "children": [
     {"name": "Rate Window", "active": false, "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image", "color": "#000000a0"},
        {"type": "AlphaAnimatedImage", "upperBound": 0.63},
        {"type": "RateWindow", "rateButton": "./Rate", "cancelButton": "./Cancel",
         "googlePlayGameURL": "https://play.example.com/store/apps/details?id=oreworks",
         "showTime": 0.3, "hideTime": 0.3}],
      "children": [
        {"name": "Rate", "components": [
           {"type": "RectTransform", "sizeDelta": [180, 72]}, {"type": "Image"},
           {"type": "Button", "targetGraphic": "."}, {"type": "AlphaAnimatedImage"}]},
        {"name": "Cancel", "components": [
           {"type": "RectTransform", "sizeDelta": [180, 72]}, {"type": "Image"},
           {"type": "Button", "targetGraphic": "."}, {"type": "AlphaAnimatedImage"}]}]}]},
  {"name": "Preloader Canvas", "components": [{"type": "Canvas", "sortOrder": 1000}],
   "children": [
     {"name": "Logo", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image", "color": "#171b20"},
        {"type": "AlphaAnimatedImage"}],
      "children": [
        {"name": "Mark", "components": [
           {"type": "RectTransform", "sizeDelta": [480, 240]},
           {"type": "Image", "sprite": "logo", "preserveAspect": true, "raycastTarget": false},
           {"type": "AlphaAnimatedImage"}]}]}]},
  {"name": "Start Up", "components": [
     {"type": "Preloader", "preloaderImage": "/Preloader Canvas/Logo", "rateWindow": "/Interface/Rate Window",
      "gameSettings": "@GameSettings"}]}]})";

// Puts the start-up scene and its game settings on disk. By default the logo is held for 1 second
// and faded for 0.5, so LogoHided is due about 1.5 seconds after the start.
class StartUpAssets : public testing_support::AssetsFolder {
 public:
  explicit StartUpAssets(float showTime = 1, float animationTime = 0.5f, bool logging = false)
      : testing_support::AssetsFolder("preloader") {
    // Doubled braces are how fmt writes a literal brace, and a bool is formatted as true or false,
    // which is valid JSON as it stands.
    Write("settings/GameSettings.json",
          fmt::format(R"({{"logoShowTime": {}, "logoAnimationTime": {}, "isLoggingEnabled": {}}})", showTime,
                      animationTime, logging));
    Write("scene.json", kScene);
  }

  // The lines of the load's DataError; none when it loaded.
  std::vector<std::string> Load(platform::Engine& engine) const {
    // The component types that the scene names have to be registered before the load; adding a
    // component of a new type to the scene means adding its registration here.
    platform::Registry registry;
    platform::ui::RegisterUiComponents(registry);
    registry.AddComponent<Utilities::AlphaAnimation::AlphaAnimatedImage>();
    registry.AddComponent<Utilities::AlphaAnimation::AlphaAnimatedUiText>();
    registry.AddComponent<UI::RateWindow>();
    registry.AddComponent<Preloader>();
    registry.AddSettings<GameSettings>();
    try {
      platform::DesignerData::Load(engine, registry, Path(), "assets");
    } catch (const platform::DataError& e) {
      return e.Lines();
    }
    return {};
  }
};

// Neither lookup is checked for null, so the scene must have loaded and both names must exist in
// it.
SceneObject& Find(platform::Engine& engine, std::string_view root, std::string_view child) {
  return *engine.GetScene().Find(root)->FindChild(child);
}

// The fade shows in the colour's alpha, from 1 for opaque to 0 for gone. The object must have an
// Image.
float Alpha(SceneObject& object) { return object.GetComponent<platform::ui::Image>()->GetColor().a; }

TEST(Preloader, LogoStaysOpaqueFadesAndIsOffBeforeLogoHidedIsRaisedOnce) {
  TestWorld world;
  platform::Engine& engine = world.Engine();
  StartUpAssets assets(1, 0.5f, true);
  ASSERT_THAT(assets.Load(engine), ::testing::IsEmpty());
  SceneObject& logo = Find(engine, "Preloader Canvas", "Logo");
  SceneObject& mark = *logo.FindChild("Mark");

  std::vector<double> raisedAt;
  // Starts as true so that it turns false only if the handler really ran and found the logo
  // switched off.
  bool logoActiveInHandler = true;
  Preloader::LogoHided().Subscribe([&] {
    raisedAt.push_back(engine.Time().Time());
    logoActiveInHandler = logo.ActiveSelf();
  });
  EXPECT_TRUE(Utilities::ObjectPool::IsLoggingEnabled()) << "the pool's logging switch comes from the settings";

  // Just short of the 1 second hold, so any fading seen here would have begun too early.
  world.RunFor(0.95);
  EXPECT_EQ(Alpha(logo), 1);
  EXPECT_EQ(Alpha(mark), 1) << "the whole logo fades together";
  EXPECT_FALSE(Preloader::HasLogoHided());

  world.RunFor(0.3);  // about halfway through the fade
  // At 1.25 seconds the fade that runs from 1.0 to 1.5 is near its middle. The wide bounds leave
  // room for frame timing and for the shape of the curve.
  EXPECT_GT(Alpha(logo), 0.2f);
  EXPECT_LT(Alpha(logo), 0.8f);
  EXPECT_FLOAT_EQ(Alpha(mark), Alpha(logo));
  EXPECT_TRUE(logo.ActiveSelf());

  ASSERT_TRUE(world.RunUntil([&] { return !raisedAt.empty(); }, 1));
  // Hold plus fade, 1 + 0.5, with a tolerance of a few frames because the timers advance in whole
  // frames.
  EXPECT_NEAR(raisedAt[0], 1.5, 0.06);
  EXPECT_FALSE(logoActiveInHandler) << "handlers see the logo already gone";
  EXPECT_EQ(Alpha(logo), 0);
  EXPECT_TRUE(Preloader::HasLogoHided());
  // Time enough for a second announcement to show up, should the sequence run again.
  world.RunFor(3);
  EXPECT_EQ(raisedAt.size(), 1u);
}

// Event and flag belong to the current engine, not to the process. With both times at 0 the first
// engine finishes quickly; while the second lives, the static calls refer to it, so its flag is
// still false and its subscriber hears nothing from the first engine's frames. Once it is gone the
// first engine's state is visible again.
TEST(Preloader, LogoHidedBelongsToItsOwnEngine) {
  TestWorld first;
  StartUpAssets assets(0, 0);
  ASSERT_THAT(assets.Load(first.Engine()), ::testing::IsEmpty());
  first.RunFor(0.2);
  ASSERT_TRUE(Preloader::HasLogoHided());
  {
    TestWorld second;  // the current engine while it lives
    EXPECT_FALSE(Preloader::HasLogoHided());
    int heard = 0;
    Preloader::LogoHided().Subscribe([&] { ++heard; });
    first.RunFor(0.2);
    EXPECT_EQ(heard, 0);
  }
  EXPECT_TRUE(Preloader::HasLogoHided());
}

TEST(Preloader, AMissingLogoStillEndsInLogoHided) {
  TestWorld world;
  int raised = 0;
  Preloader::LogoHided().Subscribe([&] { ++raised; });
  SceneObject& object = world.Engine().CreateObject("Start Up");
  // Kept inactive while the component is added, so that it starts at the SetActive(true) below,
  // with the log already being captured.
  object.SetActive(false);
  object.AddComponent<Preloader>();
  testing_support::LogCapture log;
  object.SetActive(true);
  EXPECT_EQ(log.Count("no logo image"), 1);
  world.RunFor(0.5);
  // A missing image is reported but must not hold up the start: whatever waits for LogoHided would
  // otherwise wait for good.
  EXPECT_EQ(raised, 1);
}

// A missing key and any stored number but 0 count as a first launch. Each case has a world of its
// own, because the key is written to that world's store.
TEST(Preloader, FirstLaunchFlagReadsTrueUnlessZeroIsStored) {
  struct Case {
    const char* stored;  // null: no key
    bool reads;
  };
  const Case cases[] = {{nullptr, true}, {"0", false}, {"1", true}, {"2", true}, {"-1", true}};
  for (const Case& c : cases) {
    TestWorld world;
    if (c.stored) world.Engine().Store().SetInt(Preloader::FirstApplicationLaunchKey, std::stoi(c.stored));
    EXPECT_EQ(Preloader::IsFirstApplicationLaunch(), c.reads) << (c.stored ? c.stored : "missing");
  }
}

// The flag must hold for the whole first run and read false in the next one. Both engines open the
// same store file, and the block ends the first before the second opens it. The assets folder
// outlives both, since the file lies inside it.
TEST(Preloader, TheFirstRunEndsTheFirstLaunch) {
  StartUpAssets assets;
  const std::filesystem::path file = assets.Path() / "progress.sqlite3";
  {
    platform::EngineConfig config;
    config.store = platform::KeyValueStore::OpenFile(file);
    platform::Engine engine(std::move(config));
    ASSERT_THAT(assets.Load(engine), ::testing::IsEmpty());
    // Enough frames for the start-up to do its work, so the check below is not simply made before
    // anything happened.
    for (int i = 0; i < 120; ++i) engine.Frame(TestWorld::FrameTime);
    EXPECT_TRUE(Preloader::IsFirstApplicationLaunch()) << "true for the whole of the first run";
  }
  platform::EngineConfig config;
  config.store = platform::KeyValueStore::OpenFile(file);
  platform::Engine engine(std::move(config));
  EXPECT_FALSE(Preloader::IsFirstApplicationLaunch());
  // The default of -1 tells a stored 0 apart from a missing key, which would come back as -1.
  EXPECT_EQ(engine.Store().GetInt(Preloader::FirstApplicationLaunchKey, -1), 0);
}

// The object stays inactive so that the start-up sequence, which has no logo here, does not run;
// AddMoney works without it. The first 250 are set without experience, so the 250 counted at the
// end come from the doubling alone.
TEST(Preloader, AddMoneyDoublesTheBalanceWithExperience) {
  TestWorld world;
  SceneObject& object = world.Engine().CreateObject("Debug");
  object.SetActive(false);
  Preloader& preloader = object.AddComponent<Preloader>();
  GameData::SetMoney(250, MoneyType::Money, false);
  preloader.AddMoney();
  EXPECT_EQ(GameData::GetMoney(MoneyType::Money), 500);
  EXPECT_EQ(GameData::CurrentLevelXp(), 250);
}

// ---- review prompt ----------------------------------------------------------------------------

class ReviewPrompt : public ::testing::Test {
 protected:
  // A separate call and not part of the construction, so that a test can put values into the store
  // before the scene loads and arms the prompt.
  void Start() { ASSERT_THAT(assets.Load(world.Engine()), ::testing::IsEmpty()); }
  SceneObject& Window() { return Find(world.Engine(), "Interface", "Rate Window"); }
  UI::RateWindow& RateWindow() { return *Window().GetComponent<UI::RateWindow>(); }
  // Raises the button's click event directly; no pointer input or hit test is involved.
  void Cancel() { Window().FindChild("Cancel")->GetComponent<platform::ui::Button>()->OnClick().Raise(); }

  TestWorld world;
  StartUpAssets assets;
};

// The opposite rule to the first-launch flag: here 1 alone counts as set, and a missing key or
// another number such as 2 or -1 reads as not shown.
TEST(ReviewFlag, OnlyAStoredOneReadsAsShown) {
  struct Case {
    const char* stored;  // null: no key
    bool reads;
  };
  const Case cases[] = {{nullptr, false}, {"0", false}, {"1", true}, {"2", false}, {"-1", false}};
  for (const Case& c : cases) {
    TestWorld world;
    if (c.stored) world.Engine().Store().SetInt(ReviewGameController::ReviewGameWindowShowedKey, std::stoi(c.stored));
    EXPECT_EQ(ReviewGameController::IsReviewGameWindowShowed(), c.reads) << (c.stored ? c.stored : "missing");
  }
}

// The flag is stored when level 5 is reached, not when the window opens, so a run that ends during
// the delay has already used up its one prompt.
TEST_F(ReviewPrompt, ReachingLevelFiveStoresTheFlagAtOnceAndAsksFifteenSecondsLater) {
  Start();
  GameData::SetLevel(4);
  world.RunFor(20);
  EXPECT_FALSE(Window().ActiveSelf()) << "level 4 asks nothing";
  EXPECT_FALSE(ReviewGameController::IsReviewGameWindowShowed());

  GameData::SetLevel(5);
  EXPECT_TRUE(ReviewGameController::IsReviewGameWindowShowed()) << "stored before the prompt";
  // Stops 0.1 seconds before the delay is over, and the next run ends 0.1 seconds after it, so the
  // opening is pinned to that short span.
  world.RunFor(ReviewGameController::DelayTime - 0.1);
  EXPECT_FALSE(Window().ActiveSelf());
  world.RunFor(0.2);
  EXPECT_TRUE(Window().ActiveSelf());
  EXPECT_TRUE(RateWindow().IsShown());

  // Closed, and the levels go on: the prompt never comes back in this run.
  Cancel();
  // Leaves time for the window's 0.3 second hiding animation, after which it must be inactive;
  // otherwise the last check could not tell a new prompt from the old one.
  world.RunFor(1);
  ASSERT_FALSE(Window().ActiveSelf());
  // Level 5 is reached a second time, which must not ask again.
  GameData::SetLevel(6);
  GameData::SetLevel(5);
  world.RunFor(20);
  EXPECT_FALSE(Window().ActiveSelf());
}

// The prompt waits for a change to exactly level 5. Going from 4 to 6 skips it, and the flag stays
// unset.
TEST_F(ReviewPrompt, JumpingPastLevelFiveNeverAsks) {
  Start();
  GameData::SetLevel(4);
  GameData::SetLevel(6);
  world.RunFor(20);
  EXPECT_FALSE(Window().ActiveSelf());
  EXPECT_FALSE(ReviewGameController::IsReviewGameWindowShowed());
}

TEST_F(ReviewPrompt, ARunThatStartsWithTheFlagStoredNeverListens) {
  // Must come before Start, because the flag is looked at when the prompt is armed; with it set,
  // nothing subscribes to the level event.
  world.Engine().Store().SetInt(ReviewGameController::ReviewGameWindowShowedKey, 1);
  Start();
  EXPECT_FALSE(GameData::LevelChanged().HasSubscribers());
  GameData::SetLevel(5);
  world.RunFor(20);
  EXPECT_FALSE(Window().ActiveSelf());
}

// Loading the scene has already armed the prompt once. The subscription ends when level 5 is
// reached, so if arming again had added a second one instead of replacing the first, a subscriber
// would still be there afterwards.
TEST_F(ReviewPrompt, ArmingAgainReplacesTheFirstSubscription) {
  Start();
  ReviewGameController::Initialize(&RateWindow());
  GameData::SetLevel(5);
  EXPECT_FALSE(GameData::LevelChanged().HasSubscribers()) << "no earlier subscription is left behind";
  EXPECT_TRUE(world.RunUntil([&] { return Window().ActiveSelf(); }, ReviewGameController::DelayTime + 1));
}

// Without a window there is nothing to show, so the controller logs this and does not subscribe.
// Reaching level 5 then leaves the flag unset, and a later run that does have a window can still
// ask.
TEST(ReviewController, WithoutAWindowNothingIsArmedOrUsedUp) {
  TestWorld world;
  testing_support::LogCapture log;
  ReviewGameController::Initialize(nullptr);
  EXPECT_EQ(log.Count("not armed"), 1);
  EXPECT_FALSE(GameData::LevelChanged().HasSubscribers());
  GameData::SetLevel(5);
  EXPECT_FALSE(ReviewGameController::IsReviewGameWindowShowed());
  // Asking directly takes the same care: with no window it logs a message and returns.
  ReviewGameController::RequestReview();
  EXPECT_EQ(log.Count("no rate window to show"), 1);
}

}  // namespace

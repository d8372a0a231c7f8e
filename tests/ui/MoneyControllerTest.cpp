// The money display: its counter text, and income announced with a position flown in and
// credited on arrival.
#include "ui/MoneyController.h"

#include "core/AbbrevationUtility.h"
#include "core/GameData.h"
#include "core/PlayCounters.h"
#include "core/Preloader.h"
#include "platform/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "runtime/CanvasUtils.h"
#include "scene/GameScene.h"
#include "screens/TouchArea.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using platform::SceneObject;
using platform::Vector3;
using UI::MoneyController;

TEST(MoneyControllerFormat, WholeNumbersHalvesToEvenUpTo1000AbbreviatedAbove) {
  struct Case {
    float amount;
    std::string text;
  };
  // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and 999.5 gives 1000. The -0.4 case
  // guards the sign: it rounds to negative zero, which plain number formatting can print as "-0".
  const Case cases[] = {{999.5f, "1000"}, {1000, "1000"}, {2.5f, "2"},   {3.5f, "4"},
                        {0.4f, "0"},      {-0.4f, "0"},   {-2.5f, "-2"}, {0, "0"}};
  for (const Case& c : cases) EXPECT_EQ(MoneyController::FormatAmount(c.amount), c.text) << c.amount;
  EXPECT_EQ(MoneyController::FormatAmount(1500), Utilities::AbbrevationUtility::AbbreviateNumber(1500, true));
  // 1000.5 would round to 1000, yet it is expected to go through the abbreviation, so the limit of
  // 1000 is compared with the amount before rounding.
  EXPECT_EQ(MoneyController::FormatAmount(1000.5f), Utilities::AbbrevationUtility::AbbreviateNumber(1000.5f, true));
}

// A 540 x 960 screen, a main camera 8 units high at the origin, and a display at the top centre
// of an overlay canvas with its coin picture and text.
class MoneyControllerTest : public ::testing::Test {
 protected:
  MoneyControllerTest() {
    platform::Engine& engine = world.Engine();
    SceneObject& cameraObject = engine.CreateObject("Main Camera");
    // The tag lets Camera::Main find this camera, which the display needs to turn a world position
    // into a place on the canvas.
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<platform::Camera>().SetOrthographicSize(8);

    SceneObject& canvasObject = engine.CreateObject("Canvas");
    canvas = &canvasObject.AddComponent<platform::ui::Canvas>();
    canvasObject.AddComponent<platform::ui::CanvasScaler>();

    SceneObject& displayObject = engine.CreateObject("Money Display", &canvasObject);
    auto& rect = displayObject.AddComponent<platform::ui::RectTransform>();
    // Both anchors at (0.5, 1) pin the display to the top centre. The offset of -50 puts it at
    // about (270, 910) on the 540 x 960 screen, with y counted upwards, and that is where the
    // coins fly.
    rect.SetAnchors({0.5f, 1}, {0.5f, 1});
    rect.SetAnchoredPosition({0, -50});
    SceneObject& coinObject = engine.CreateObject("Coin", &displayObject);
    coinObject.AddComponent<platform::ui::RectTransform>().SetSizeDelta({40, 40});
    coin = &coinObject.AddComponent<platform::ui::Image>();
    coin->SetSprite("coin");
    SceneObject& textObject = engine.CreateObject("Amount", &displayObject);
    textObject.AddComponent<platform::ui::RectTransform>();
    text = &textObject.AddComponent<platform::ui::Text>();

    display = &displayObject.AddComponent<MoneyController>();
    // This picture also gives the flying coins their sprite, which the tests check by name.
    display->SetMoneyImage(coin);
    display->SetMoneyText(text);
    // One flight lasts 1 s. The waits in the tests follow from this: 0.95 s is still in flight,
    // 1.05 s and 1.2 s are past arrival.
    display->SetAnimationTime(1);
    world.Step();
  }

  // Coins in flight: active objects named "Money" under the canvas.
  int CoinsInFlight() const {
    // Looks at direct children of the canvas only. A coin that has landed is not counted, because
    // it goes back to the pool.
    int n = 0;
    for (std::size_t i = 0; i < canvas->Object().ChildCount(); ++i) {
      const SceneObject& child = canvas->Object().Child(i);
      if (child.Name() == "Money" && child.ActiveInHierarchy()) ++n;
    }
    return n;
  }
  // Unlike CoinsInFlight this does not ask whether the coin is active. It returns null when no
  // object named "Money" hangs under the canvas.
  SceneObject* FirstCoin() const {
    for (std::size_t i = 0; i < canvas->Object().ChildCount(); ++i)
      if (canvas->Object().Child(i).Name() == "Money") return &canvas->Object().Child(i);
    return nullptr;
  }

  testing_support::TestWorld world;
  platform::ui::Canvas* canvas = nullptr;
  platform::ui::Image* coin = nullptr;
  platform::ui::Text* text = nullptr;
  MoneyController* display = nullptr;
};

TEST_F(MoneyControllerTest, TheCounterShowsTheStoredAmountAndFollowsItsCurrencyOnly) {
  EXPECT_EQ(text->GetText(), "0");
  // The text is compared right after SetMoney with no step between, so the counter has to refresh
  // inside the change event.
  GameData::SetMoney(999.5f, MoneyType::Money);
  EXPECT_EQ(text->GetText(), "1000");
  GameData::SetMoney(7, MoneyType::Gem);
  EXPECT_EQ(text->GetText(), "1000");
  // Rounding touches the text only: the display still reports 999.5 while it shows 1000.
  EXPECT_FLOAT_EQ(display->Money(), 999.5f);
}

TEST_F(MoneyControllerTest, AFlyingCoinCreditsItsIncomeWithExperienceOnArrivalOnce) {
  const float xpBefore = GameData::CurrentLevelXp();
  const Vector3 sale{2, -3, 0};
  // Converted with the same canvas helper for the fixture's canvas, so the expected start needs no
  // pixel numbers worked out by hand.
  const Vector3 start = Utilities::CanvasUtils::PositionInCanvas(sale, *canvas);
  GameData::IncreaseMoney(50, MoneyType::Money, sale, 0.5f, true);

  ASSERT_EQ(CoinsInFlight(), 1);
  SceneObject* flying = FirstCoin();
  // The flight takes its first step inside the event, a frame's worth of the way.
  EXPECT_NEAR(flying->GetTransform().Position().x, start.x, 10);
  // The y tolerance is wider because the sale lies below the middle and the counter at the top, so
  // the first step covers more height than width.
  EXPECT_NEAR(flying->GetTransform().Position().y, start.y, 15);
  EXPECT_EQ(flying->GetComponent<platform::ui::Image>()->SpriteName(), "coin");
  EXPECT_FLOAT_EQ(GameData::GetMoney(MoneyType::Money), 0) << "nothing before the flight";

  // The scale peaks at 2 after 0.25 s of the 1 s flight and then falls back towards 1 until
  // arrival.
  world.RunFor(0.25);
  EXPECT_NEAR(flying->GetTransform().LocalScale().x, 2, 0.05) << "grown by a quarter of the time";
  world.RunFor(0.7);
  EXPECT_FLOAT_EQ(GameData::GetMoney(MoneyType::Money), 0) << "still in flight at 0.95 s";
  EXPECT_NEAR(flying->GetTransform().LocalScale().x, 1, 0.1) << "shrinking back towards 1";

  // Brings the total to 0.25 + 0.7 + 0.1 = 1.05 s, just past the end of the flight. Money and
  // experience must both rise by the full 50.
  world.RunFor(0.1);
  EXPECT_FLOAT_EQ(GameData::GetMoney(MoneyType::Money), 50);
  EXPECT_FLOAT_EQ(GameData::CurrentLevelXp() - xpBefore, 50);
  EXPECT_EQ(text->GetText(), "50");
  EXPECT_EQ(CoinsInFlight(), 0) << "the coin went back to the pool";
  // Two more flight times, enough for a repeated credit to show up.
  world.RunFor(2);
  EXPECT_FLOAT_EQ(GameData::GetMoney(MoneyType::Money), 50) << "credited exactly once";
}

TEST_F(MoneyControllerTest, HundredCoinsInFlightEachCreditOnceAndThePoolServesTheNextOnes) {
  // All hundred are announced without a step between them, so every flight is open at once and
  // none can reuse another's coin. The x positions run from -4 to 4.
  for (int i = 0; i < 100; ++i)
    GameData::IncreaseMoney(1, MoneyType::Money, Vector3{static_cast<float>(i % 9) - 4, 0, 0}, 0, true);
  EXPECT_EQ(CoinsInFlight(), 100);
  world.RunFor(1.2);
  EXPECT_FLOAT_EQ(GameData::GetMoney(MoneyType::Money), 100);
  EXPECT_EQ(CoinsInFlight(), 0);

  // Counted while no coin is in flight. Landed coins have left the canvas, so the second wave must
  // add exactly 100 children.
  const std::size_t objects = canvas->Object().ChildCount();
  for (int i = 0; i < 100; ++i) GameData::IncreaseMoney(1, MoneyType::Money, Vector3{0, 0, 0}, 0, true);
  EXPECT_EQ(CoinsInFlight(), 100);
  EXPECT_EQ(canvas->Object().ChildCount(), objects + 100) << "pulled back under the canvas";
  world.RunFor(1.2);
  EXPECT_FLOAT_EQ(GameData::GetMoney(MoneyType::Money), 200);
}

TEST_F(MoneyControllerTest, ACoinInFlightStillCreditsWhenTheDisplayIsSwitchedOff) {
  GameData::IncreaseMoney(10, MoneyType::Money, Vector3{0, 0, 0}, 0, true);
  // Switching the display off stops it from hearing new income, but a flight already begun must
  // still finish and credit its 10.
  display->SetEnabled(false);
  world.RunFor(1.2);
  EXPECT_FLOAT_EQ(GameData::GetMoney(MoneyType::Money), 10);
}

TEST_F(MoneyControllerTest, IncomeOfAnotherCurrencyOrWithNoDisplayListeningIsNotCredited) {
  // Income announced with a position is not credited by IncreaseMoney itself. A listening display
  // of the same currency does that, and this fixture has none for gems.
  GameData::IncreaseMoney(5, MoneyType::Gem, Vector3{0, 0, 0}, 0, true);
  EXPECT_EQ(CoinsInFlight(), 0);
  display->SetEnabled(false);
  // The display is the only listener for coins, so once it is off the amount is dropped, not
  // stored for later.
  GameData::IncreaseMoney(5, MoneyType::Money, Vector3{0, 0, 0}, 0, true);
  world.RunFor(2);
  EXPECT_FLOAT_EQ(GameData::GetMoney(MoneyType::Gem), 0);
  EXPECT_FLOAT_EQ(GameData::GetMoney(MoneyType::Money), 0);
  EXPECT_EQ(CoinsInFlight(), 0);
}

TEST_F(MoneyControllerTest, WithoutAnimationTheIncomeIsCreditedDuringTheEventWithoutACoin) {
  display->SetUseMoneyAnimation(false);
  const float xpBefore = GameData::CurrentLevelXp();
  GameData::IncreaseMoney(30, MoneyType::Money, Vector3{0, 0, 0}, 0, true);
  // No step runs after the announcement, so the credit must already be complete when IncreaseMoney
  // returns.
  EXPECT_FLOAT_EQ(GameData::GetMoney(MoneyType::Money), 30);
  EXPECT_FLOAT_EQ(GameData::CurrentLevelXp() - xpBefore, 30);
  EXPECT_EQ(FirstCoin(), nullptr);
}

TEST_F(MoneyControllerTest, AScreenPositionIsUsedAsItIs) {
  // The last argument, false, marks the position as a screen point, so it is not converted through
  // the camera. From (120, 340) to about (270, 910) the way is 150 across and 570 up, hence the
  // tolerances of 3 and 10.
  GameData::IncreaseMoney(3, MoneyType::Money, Vector3{120, 340, 0}, 1, false);
  ASSERT_NE(FirstCoin(), nullptr);
  EXPECT_NEAR(FirstCoin()->GetTransform().Position().x, 120, 3) << "a frame's step from the start";
  EXPECT_NEAR(FirstCoin()->GetTransform().Position().y, 340, 10);
}

// A gem counter beside the coin counter: gems fly to it and are credited without experience
// (gems never count as experience) and counted as gems earned; coins stay with the coin counter.
TEST_F(MoneyControllerTest, AGemCounterCreditsGemsOnArrivalAndCountsThemAsEarned) {
  SceneObject& gemObject = world.Engine().CreateObject("Gem Display", &canvas->Object());
  gemObject.AddComponent<platform::ui::RectTransform>();
  SceneObject& gemPicture = world.Engine().CreateObject("Gem", &gemObject);
  gemPicture.AddComponent<platform::ui::RectTransform>().SetSizeDelta({30, 30});
  auto* gemImage = &gemPicture.AddComponent<platform::ui::Image>();
  gemImage->SetSprite("gem_icon");
  SceneObject& gemTextObject = world.Engine().CreateObject("Amount", &gemObject);
  gemTextObject.AddComponent<platform::ui::RectTransform>();
  auto* gemText = &gemTextObject.AddComponent<platform::ui::Text>();
  auto& gems = gemObject.AddComponent<MoneyController>();
  gems.SetMoneyImage(gemImage);
  gems.SetMoneyText(gemText);
  // Set before the first step and before any income is announced, so this display answers to gems
  // and leaves coins to the other one.
  gems.SetMoneyType(MoneyType::Gem);
  gems.SetAnimationTime(0.5f);
  world.Step();

  const float xpBefore = GameData::CurrentLevelXp();
  GameData::IncreaseMoney(15, MoneyType::Gem, Vector3{120, 200, 0}, 1, false);
  // Both displays hear the announcement, and a count of one shows that the coin counter ignored
  // it. Flying gems are also named "Money", so the same helpers find them and only the sprite
  // tells them apart.
  ASSERT_EQ(CoinsInFlight(), 1) << "one gem flies";
  EXPECT_EQ(FirstCoin()->GetComponent<platform::ui::Image>()->SpriteName(), "gem_icon");
  EXPECT_DOUBLE_EQ(Game::PlayCounters::Of(world.Engine()).gemsEarned, 0) << "not before it arrives";
  // Just past this display's 0.5 s flight.
  world.RunFor(0.6);
  EXPECT_FLOAT_EQ(GameData::GetMoney(MoneyType::Gem), 15);
  EXPECT_EQ(gemText->GetText(), "15");
  EXPECT_EQ(text->GetText(), "0") << "the coin counter is not a gem counter";
  EXPECT_FLOAT_EQ(GameData::CurrentLevelXp(), xpBefore);
  EXPECT_DOUBLE_EQ(Game::PlayCounters::Of(world.Engine()).gemsEarned, 15);
  // This overload takes no position, so the amount changes at once with no flight: 15 - 10 leaves
  // 5. The earned total only grows and stays at 15.
  GameData::IncreaseMoney(-10, MoneyType::Gem, false);
  EXPECT_EQ(gemText->GetText(), "5");
  EXPECT_DOUBLE_EQ(Game::PlayCounters::Of(world.Engine()).gemsEarned, 15) << "spending is not subtracted";
}

TEST_F(MoneyControllerTest, WithoutAMainCameraAWorldIncomeIsCreditedAtOnceRatherThanLost) {
  // The camera component is switched off, not destroyed, which is enough for the display to find
  // no main camera and have no way to place a coin.
  platform::Camera::Main(world.Engine())->SetEnabled(false);
  // Must exist before the income is announced, because the message is logged during that call.
  testing_support::LogCapture log;
  GameData::IncreaseMoney(8, MoneyType::Money, Vector3{0, 0, 0}, 0, true);
  EXPECT_FLOAT_EQ(GameData::GetMoney(MoneyType::Money), 8);
  EXPECT_EQ(log.Count("credited without its coin"), 1);
}

}  // namespace

namespace {

// The game's own scene: its counter credits a sale after the flight and its touch surface hears
// taps everywhere, the counter included (the counter's graphics do not catch the pointer).
TEST(MoneyControllerScene, TheScenesCounterCreditsASaleAndLetsTapsThroughToTheTouchSurface) {
  testing_support::TestWorld world;
  scene::GameScene::Load(world.Engine(), std::filesystem::path(OREWORKS_SOURCE_DIR) / "assets");
  // The start-up logo covers the screen, and catches taps, until it has faded.
  ASSERT_TRUE(world.RunUntil(Game::Preloader::HasLogoHided, 5));
  auto* touch = world.Engine().GetScene().FindObjectOfType<Game::GameScreen::TouchArea>();
  ASSERT_NE(touch, nullptr);
  // Counts the clicks that reach the touch surface. A graphic that caught the pointer would keep
  // its tap from being counted.
  int taps = 0;
  touch->MouseButtonClick.Subscribe([&](Vector3) { ++taps; });

  auto& events = platform::ui::UiSystem::Of(world.Engine()).Events();
  const platform::Vector2 size = platform::ui::UiSystem::Of(world.Engine()).ContentSize();
  // One tap in the middle of the screen and one 45 below the top edge, on the counter. Each press
  // and release pair must give exactly one click.
  for (platform::Vector2 at : {platform::Vector2{size.x / 2, size.y / 2}, platform::Vector2{size.x / 2, size.y - 45}}) {
    events.PointerDown(at);
    events.PointerUp(at);
    world.Step();
  }
  EXPECT_EQ(taps, 2);

  // The scene may start with money already stored, so the test compares with the amount before the
  // sale.
  const float before = GameData::GetMoney(MoneyType::Money);
  GameData::IncreaseMoney(25, MoneyType::Money, Vector3{0, 0, 0}, 0, true);
  // Still in flight at 0.7 s and credited by 0.9 s, so the scene's own flight time has to lie
  // between the two. A change to that time in the scene's data can break this test.
  world.RunFor(0.7);
  EXPECT_FLOAT_EQ(GameData::GetMoney(MoneyType::Money), before);
  world.RunFor(0.2);
  EXPECT_FLOAT_EQ(GameData::GetMoney(MoneyType::Money), before + 25);
}

}  // namespace

// The pop-up bonus: the roll by probabilities, the load-time checks of its settings, the offer
// that expires, one bonus at a time, the start and end announcements, and the booster dialog's
// labels and rewarded answer.
#include "core/PlayCounters.h"
#include "core/Preloader.h"
#include "host/ReciveAndroidMsgUtil.h"
#include "host/SendMsgAndroidUtil.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/host/BreakHost.h"
#include "platform/host/Host.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/BonusSettings.h"
#include "progression/BonusView.h"
#include "progression/BoosterDialog.h"
#include "runtime/Timer.h"
#include "runtime/TimerText.h"
#include "support/AssetsFolder.h"
#include "support/DesignerDataHelpers.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Game::Bonus;
using Game::BonusSettings;
using Game::BonusType;
using testing_support::TestWorld;
using UI::BonusView;

// Checks the pop-up bonus at three levels: the bare roll over a list, the messages that loading
// gives for settings, and a whole view driven by simulated time. The fixture wires the view to a
// button, a countdown and a dialog, and its subscriptions gather offers in a counter and starts
// and ends in a list. The view tests follow the order roll, button, dialog, running bonus, so
// RunToOffer comes before the first accepted tap. Bonuses are told apart by their address in the
// list, not by their values.
Bonus MakeBonus(BonusType type, float probability, float duration = 60, float rewarded = 180) {
  Bonus b;
  b.bonusType = type;
  b.appearProbability = probability;
  b.bonusDuration = duration;
  b.bonusRewardedDuration = rewarded;
  b.moneyMultiplier = type == BonusType::Money ? 2 : 1;
  b.spawnAmountMultiplier = type == BonusType::SpeedBoost ? 2 : 1;
  return b;
}

// The second try happens just when the first one fails, so shares multiply. With 0.5 and 0.5 the
// tie goes to list order: the first wins 0.5, the second 0.5 * 0.5 = 0.25. With 0.2 and 0.9 the
// second is tried first and wins 0.9, leaving the first 0.1 * 0.2 = 0.02.
TEST(BonusSettings, TheRollTriesTheLikeliestFirstAndOffersAtMostOne) {
  struct Case {
    float first, second;  // probabilities, in list order
    double firstShare, secondShare;
  };
  for (const Case& c : {Case{1.0f, 0.5f, 1.0, 0.0}, Case{0.5f, 0.5f, 0.5, 0.25}, Case{0.2f, 0.9f, 0.02, 0.9},
                        Case{0.0f, 0.0f, 0.0, 0.0}}) {
    const std::vector<Bonus> bonuses{MakeBonus(BonusType::SpeedBoost, c.first), MakeBonus(BonusType::Money, c.second)};
    // A fixed seed repeats the same draws on each run. At 20000 rolls the standard deviation of a
    // share is at most about 0.0035, so the tolerance of 0.015 leaves more than four of them.
    platform::Random random(7);
    int first = 0, second = 0;
    constexpr int Rolls = 20000;
    for (int i = 0; i < Rolls; ++i) {
      const Bonus* won = BonusSettings::Roll(bonuses, [&] { return random.Value(); });
      // The roll answers with a pointer into the list it was given, so the address names the
      // winner. A roll without a winner adds to neither count.
      if (won == &bonuses[0]) ++first;
      if (won == &bonuses[1]) ++second;
    }
    EXPECT_NEAR(first / double(Rolls), c.firstShare, 0.015) << c.first << ", " << c.second;
    EXPECT_NEAR(second / double(Rolls), c.secondShare, 0.015) << c.first << ", " << c.second;
  }
}

TEST(BonusSettings, SettingsThatCannotPlayAreRefusedAtLoad) {
  const std::string speed = R"({"bonusType": "SpeedBoost", "appearProbability": 0.5, "bonusDuration": 60,
                               "bonusRewardedDuration": 180, "pressPowerMultiplier": 1.5})";
  const std::string money = R"({"bonusType": "Money", "appearProbability": 0.5, "bonusDuration": 60,
                               "bonusRewardedDuration": 180, "moneyMultiplier": 2})";
  auto file = [](const std::string& head, const std::string& list) {
    return "{" + head + R"(, "bonuses": [)" + list + "]}";
  };
  const std::string times = R"("bonusAppearInterval": 75, "buttonStayTime": 9)";
  struct Case {
    std::string json;
    std::string message;
  };
  // Each case spoils one thing in otherwise loadable settings. The 1 in the expected paths is the
  // index of the Money entry, which follows the valid speed entry at 0.
  const Case cases[] = {
      {file(times, speed), "no entry for Money"},
      {file(times, speed + "," + money + "," + money), "Money has an entry already"},
      {file(times, speed + "," + R"({"bonusType": "Money", "appearProbability": 1.5, "bonusDuration": 60,
                                     "bonusRewardedDuration": 180})"),
       "bonuses/1/appearProbability"},
      {file(times, speed + "," + R"({"bonusType": "Money", "appearProbability": 0.5, "bonusDuration": 0,
                                     "bonusRewardedDuration": 180})"),
       "bonuses/1/bonusDuration"},
      {file(times, speed + "," + R"({"bonusType": "Money", "appearProbability": 0.5, "bonusDuration": 60,
                                     "bonusRewardedDuration": 180, "moneyMultiplier": -2})"),
       "bonuses/1/moneyMultiplier"},
      {file(R"("bonusAppearInterval": 0, "buttonStayTime": 9)", speed + "," + money), "bonusAppearInterval"},
      {file(R"("bonusAppearInterval": 75, "buttonStayTime": -1)", speed + "," + money), "buttonStayTime"},
  };
  // Folder, registry and world are built anew for each case, so one case's settings cannot stand
  // in for another's.
  for (const Case& c : cases) {
    testing_support::AssetsFolder folder("bonus");
    folder.Write("scene.json", R"({"objects": []})");
    folder.Write("settings/BonusSettings.json", c.json);
    platform::Registry registry;
    registry.AddSettings<BonusSettings>();
    TestWorld world;
    EXPECT_THAT(testing_support::LoadLines(world.Engine(), registry, folder.Path()),
                testing::Contains(testing::HasSubstr(c.message)))
        << c.json;
  }
  // The counterpart of the cases above: the same times and the same two entries, unspoiled, load
  // without a single line. This shows that the complaints come from the spoiled value and not from
  // the shared text.
  testing_support::AssetsFolder folder("bonus");
  folder.Write("scene.json", R"({"objects": []})");
  folder.Write("settings/BonusSettings.json", file(times, speed + "," + money));
  platform::Registry registry;
  registry.AddSettings<BonusSettings>();
  TestWorld world;
  EXPECT_THAT(testing_support::LoadLines(world.Engine(), registry, folder.Path()), testing::IsEmpty());
}

TEST(BoosterDialog, TheButtonsReadTheDurationsInWholeMinutesHalvesToEven) {
  // 90 s is 1.5 minutes and goes up to the even 2, while 150 s is 2.5 and goes down to 2; rounding
  // halves up would give 3 there. 100 s is no half, about 1.67, and simply rounds to 2.
  const std::pair<float, const char*> cases[] = {
      {90, "增加 2 分"}, {150, "增加 2 分"}, {60, "增加 1 分"}, {180, "增加 3 分"}, {100, "增加 2 分"}};
  for (const auto& [seconds, label] : cases) EXPECT_EQ(UI::BoosterDialog::MinutesLabel(seconds), label) << seconds;
}

// A bonus view with its button, countdown and dialog; a desktop host whose break answers the video.
// Interval 10 s, offers stay 3 s, every draw 0 so each roll offers the likeliest bonus.
class BonusViewTest : public ::testing::Test {
 protected:
  BonusViewTest() {
    platform::Engine& engine = world.Engine();
    auto backend = std::make_unique<platform::BreakHost>();
    // Ownership moves to the host two lines below, so this plain pointer has to be taken first.
    // The tests use it to finish or cancel a video.
    breaks = backend.get();
    platform::Host::Of(engine).SetBackend(std::move(backend));
    engine.CreateObject("Bridge").AddComponent<SendMsgAndroidUtil>();
    engine.CreateObject("ReciveAndroidMsgUtil").AddComponent<ReciveAndroidMsgUtil>();

    settings.bonusAppearInterval = 10;
    settings.buttonStayTime = 3;
    // Money comes second in the list but is the likelier, so an offer of element 1 proves the
    // order of the roll. The tests compare addresses of these elements, so the list must not grow
    // or be replaced once the view has it.
    settings.bonuses = {MakeBonus(BonusType::SpeedBoost, 0.5f, 30, 90), MakeBonus(BonusType::Money, 0.9f, 30, 90)};

    platform::SceneObject& dialogObject = engine.CreateObject("Booster Dialog");
    auto text = [&](const char* name) {
      return &engine.CreateObject(name, &dialogObject).AddComponent<platform::ui::Text>();
    };
    auto* caption = text("Text");
    plainLabel = text("Plain Label");
    videoLabel = text("Video Label");
    auto* inner = &engine.CreateObject("Panel", &dialogObject).AddComponent<platform::ui::Image>();
    plain = &engine.CreateObject("Collect", &dialogObject).AddComponent<platform::ui::Button>();
    video = &engine.CreateObject("Video", &dialogObject).AddComponent<platform::ui::Button>();
    dialog = &dialogObject.AddComponent<UI::BoosterDialog>();
    dialog->SetParts(inner, caption, plainLabel, videoLabel, plain, video);

    platform::SceneObject& viewObject = engine.CreateObject("Bonus");
    viewObject.SetActive(false);  // wired before it wakes, as the scene loader does
    timer = &viewObject.AddComponent<Utilities::Timer>();
    platform::SceneObject& buttonObject = engine.CreateObject("Button", &viewObject);
    buttonObject.AddComponent<platform::ui::Image>();
    button = &buttonObject.AddComponent<platform::ui::Button>();
    platform::SceneObject& textObject = engine.CreateObject("Text", &buttonObject);
    buttonText = &textObject.AddComponent<platform::ui::Text>();
    textObject.AddComponent<Utilities::TimerText>();
    view = &viewObject.AddComponent<BonusView>();
    view->SetParts(button, buttonText, timer, dialog);
    view->SetSettings(&settings, nullptr);
    view->SetRandomSource([] { return 0.0f; });
    view->BonusButtonAvailable.Subscribe([this] { ++available; });
    // The announcement carries the interface; the cast back to the concrete type lets tests
    // compare the recorded pointer with an element of the settings.
    view->BonusStateChange().Subscribe(
        [this](const Game::IBonus& bonus, bool on) { events.emplace_back(static_cast<const Bonus*>(&bonus), on); });
    // Waking comes last, once parts, settings, random source and subscriptions are in place.
    viewObject.SetActive(true);
    world.Step();
    // The first interval counts from this announcement, so the times in the tests start about
    // where the constructor ends.
    Game::Preloader::LogoHided().Raise();
  }
  // Runs to the first roll and waits for the button to grow in.
  void RunToOffer() {
    // The limit is the 10 s interval plus one second for the button to grow. Both conditions are
    // needed, as the offer is announced before the button can be tapped.
    ASSERT_TRUE(world.RunUntil([this] { return available > 0 && button->Interactable(); }, 11));
  }

  TestWorld world;
  BonusSettings settings;
  platform::BreakHost* breaks = nullptr;
  platform::ui::Text *plainLabel = nullptr, *videoLabel = nullptr, *buttonText = nullptr;
  platform::ui::Button *plain = nullptr, *video = nullptr, *button = nullptr;
  UI::BoosterDialog* dialog = nullptr;
  Utilities::Timer* timer = nullptr;
  BonusView* view = nullptr;
  int available = 0;
  std::vector<std::pair<const Bonus*, bool>> events;
};

TEST_F(BonusViewTest, AnOfferNotTappedGoesAfterItsStayTimeAndALaterRollOffersAgain) {
  world.RunFor(9.5);
  EXPECT_EQ(view->CurrentBonus(), nullptr) << "the first roll waits one interval after the logo";
  EXPECT_FALSE(button->Object().ActiveSelf());
  RunToOffer();
  EXPECT_EQ(view->CurrentBonus(), &settings.bonuses[1]) << "the likeliest is tried first";
  EXPECT_EQ(buttonText->GetText(), "增加!");
  EXPECT_EQ(available, 1);
  // Just past the 3 s stay, with a little time for the button to shrink and hide.
  world.RunFor(3.2);
  EXPECT_EQ(view->CurrentBonus(), nullptr);
  EXPECT_FALSE(button->Interactable());
  EXPECT_FALSE(button->Object().ActiveSelf()) << "hidden once shrunk";
  view->SimulateClick();
  EXPECT_FALSE(dialog->IsShowed()) << "a hidden button cannot be tapped";
  // Together with the 3.2 s above this passes 10 s since the offer, so another roll falls into it,
  // and its offer is still within its own 3 s when checked.
  world.RunFor(7);
  EXPECT_EQ(view->CurrentBonus(), &settings.bonuses[1]);
  EXPECT_EQ(available, 2);
  // An offer that runs out untaken announces neither a start nor an end.
  EXPECT_TRUE(events.empty());
}

TEST_F(BonusViewTest, ATakenBonusRunsAloneAndEndsWithOneEndForItsStart) {
  RunToOffer();
  view->SimulateClick();
  ASSERT_TRUE(dialog->IsShowed());
  EXPECT_FALSE(button->Interactable()) << "tapped once";
  // The plain duration is 30 s, half a minute, which rounds to the even 0. The rewarded 90 s are
  // 1.5 minutes and round to 2.
  EXPECT_EQ(plainLabel->GetText(), "增加 0 分");
  EXPECT_EQ(videoLabel->GetText(), "增加 2 分");
  // Longer than both the stay time and the roll interval, so an expiry or a new offer would show
  // here.
  world.RunFor(12);
  EXPECT_TRUE(dialog->IsShowed()) << "an unanswered dialog keeps the offer; rolls change nothing";
  EXPECT_EQ(view->CurrentState(), BonusView::State::InDialog);

  dialog->SimulateClick(false);
  EXPECT_FALSE(dialog->IsShowed());
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].first, &settings.bonuses[1]);
  EXPECT_TRUE(events[0].second);
  EXPECT_EQ(Game::PlayCounters::Of(world.Engine()).bonusesTaken, 1);
  world.Step();
  EXPECT_EQ(buttonText->GetText(), "00:30");
  // Stays below the 30 s of the bonus yet spans at least two roll intervals. The 5.1 s that follow
  // bring the total to 30.1 s, just past the end.
  world.RunFor(25);
  EXPECT_EQ(view->CurrentState(), BonusView::State::Running) << "rolls during the bonus offer nothing";
  EXPECT_EQ(available, 1);
  world.RunFor(5.1);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].first, &settings.bonuses[1]) << "the same bonus ends";
  EXPECT_FALSE(events[1].second);
  EXPECT_EQ(view->CurrentBonus(), nullptr);
  // One interval long, so a roll falls into it. The checks show that the end is not announced
  // twice and that offers resume.
  world.RunFor(10);
  EXPECT_EQ(events.size(), 2u);
  EXPECT_NE(view->CurrentBonus(), nullptr) << "offered again once idle";
}

TEST_F(BonusViewTest, AVideoWithoutARewardKeepsTheDialogAndAWatchedOneRunsTheLongerTime) {
  RunToOffer();
  view->SimulateClick();
  video->OnClick().Raise();
  // Answers the open video without a reward. The dialog stays up and nothing starts, so the video
  // button can be pressed a second time below.
  breaks->Cancel();
  world.Step();
  EXPECT_TRUE(dialog->IsShowed());
  EXPECT_TRUE(events.empty());
  video->OnClick().Raise();
  breaks->Finish();
  world.Step(2);
  EXPECT_FALSE(dialog->IsShowed());
  ASSERT_EQ(events.size(), 1u);
  // The rewarded 90 s appear as 01:30; the plain 30 s would read 00:30.
  EXPECT_EQ(buttonText->GetText(), "01:30");
  world.RunFor(90.1);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_FALSE(events[1].second);
}

}  // namespace

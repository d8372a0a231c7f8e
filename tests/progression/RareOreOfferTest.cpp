// The rare-ore offer: videos counted towards "Get", the gem payout announced from the row's
// picture, the cooldown on the row and its store, and the restore after a restart.
#include "core/GameData.h"
#include "host/ReciveAndroidMsgUtil.h"
#include "host/SendMsgAndroidUtil.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/SceneObject.h"
#include "platform/data/Registry.h"
#include "platform/host/BreakHost.h"
#include "platform/host/Host.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "progression/ListItemRow.h"
#include "progression/RareOreRewardedListItem.h"
#include "runtime/Timer.h"
#include "support/AssetsFolder.h"
#include "support/DesignerDataHelpers.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Item = UI::ListItems::RareOreRewardedListItem;
using testing_support::LogCapture;

// A fixed start, 15:00:00 UTC on 14 March 2026, lets the tests compare stored end times as literal
// text.
const std::chrono::system_clock::time_point Now = std::chrono::sys_days{std::chrono::year{2026} / 3 / 14} + 15h;
constexpr float Frame = 1.0f / 60;

// A row as small as the offer needs: a picture to fly the gems from and a countdown.
class FakeRow final : public UI::ListItems::ListItemRow {
 public:
  // The engine's components carry a type name and a field table; the row has nothing for a
  // designer to set, so its table is empty.
  static constexpr std::string_view TypeName = "FakeRow";
  static auto Fields() { return std::tuple{}; }
  platform::ui::Image* RowUpgradeImage() const override { return picture; }
  // Does the row's part of the binding: the item learns which row it belongs to and gets a
  // callback that starts the countdown. The callback sets the full length first and the time left
  // after it, so a restored cooldown can begin partway through. Returning the timer gives the item
  // access to the running countdown.
  void Bind(UI::ListItems::ListItem& item) {
    item.SetButton(this);
    item.SubscribeStartTimer([this](float initialTime, float time) {
      timer->StartTimer(initialTime);
      timer->SetCurrentTime(time);
      return timer;
    });
  }
  // Both pointers refer to components that the engine owns. They are null until the fixture fills
  // them in, which has to happen before Bind, because binding can start the timer right away.
  platform::ui::Image* picture = nullptr;
  Utilities::Timer* timer = nullptr;
};

// What one gem payout announced: the amount, where the gems start from, and whether that point is
// in world space.
struct Announcement {
  float gems;
  platform::Vector3 position;
  bool worldPos;
};

// Builds an offer from JSON with only the given numbers varying. The defaults of 15 gems and 600
// seconds are the figures that the tests expect in texts and end times.
std::unique_ptr<Item> ReadItem(int required, int gems = 15, float wait = 600) {
  platform::Registry registry;
  registry.AddRecord<Item>();
  std::vector<std::string> errors;
  auto item = testing_support::ReadRecord<Item>(
      registry,
      R"({"upgradeName": "Rare Ore", "priceImage": "icon_video", "requiredRewardedAmount": )" +
          std::to_string(required) + R"(, "gemAmount": )" + std::to_string(gems) + R"(, "waitTime": )" +
          std::to_string(wait) + "}",
      &errors);
  EXPECT_THAT(errors, testing::IsEmpty());
  return item;
}

// Each call of Start plays one run of the game on the same store file, so calling it twice in a
// test stands for a restart.
class RareOreOfferTest : public ::testing::Test {
 protected:
  // A game started `later` after Now on the store file, with the offer's row bound unless
  // told otherwise, and the desktop's rewarded break as the host.
  void Start(int required, std::chrono::seconds later = 0s, bool bindRow = true) {
    // The old engine has to be gone before the same store file is opened again. It takes the old
    // row and timer with it, and both pointers are set anew below.
    engine.reset();
    platform::EngineConfig config;
    config.startTime = Now + later;
    config.store = platform::KeyValueStore::OpenFile(folder.Path() / "progress.db");
    engine.emplace(std::move(config));
    item = ReadItem(required);
    auto backend = std::make_unique<platform::BreakHost>();
    // The pointer is taken before the host becomes the owner, as the tests still need it to finish
    // or cancel a break.
    breaks = backend.get();
    platform::Host::Of(*engine).SetBackend(std::move(backend));
    engine->CreateObject("Bridge").AddComponent<SendMsgAndroidUtil>();
    engine->CreateObject("ReciveAndroidMsgUtil").AddComponent<ReciveAndroidMsgUtil>();
    announced.clear();
    // Subscribed before the item is initialized and bound, so a payout made during a restore would
    // be recorded too.
    GameData::MoneyChangeWithAnimation().Subscribe(
        [this](platform::Vector3 position, bool worldPos, float cost, float, MoneyType type) {
          if (type == MoneyType::Gem) announced.push_back({cost, position, worldPos});
        });
    platform::SceneObject& rowObject = engine->CreateObject("Rare Ore");
    row = &rowObject.AddComponent<FakeRow>();
    platform::SceneObject& pictureObject = engine->CreateObject("Picture", &rowObject);
    row->picture = &pictureObject.AddComponent<platform::ui::Image>();
    pictureObject.GetTransform().SetPosition({120, 80, 0});
    row->timer = &engine->CreateObject("Timer", &rowObject).AddComponent<Utilities::Timer>();
    refreshes = 0;
    item->Refresh().Subscribe([this] { ++refreshes; });
    item->Initialize();  // as the tab does when it loads, before any row exists
    if (bindRow) row->Bind(*item);
    Step();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->Frame(Frame);
  }
  // A tap on the row: the video is asked for, and the break finished or cancelled.
  void Watch(bool finished = true) {
    // The request must come first, since it opens the break that is then finished or cancelled.
    // The frame afterwards lets the outcome take effect before the test looks at it.
    item->SendWatchReward("Rare Ore");
    if (finished)
      breaks->Finish();
    else
      breaks->Cancel();
    Step();
  }
  std::string Stored(std::string_view key) { return engine->Store().GetString(key); }

  LogCapture log;
  // Members are destroyed in reverse order, so the item goes first, then the engine, and the
  // folder with the store file outlives both.
  testing_support::AssetsFolder folder{"rareore"};
  std::optional<platform::Engine> engine;
  std::unique_ptr<Item> item;
  platform::BreakHost* breaks = nullptr;
  FakeRow* row = nullptr;
  std::vector<Announcement> announced;
  int refreshes = 0;
};

TEST_F(RareOreOfferTest, VideosCountToGetAndTheNextOnePaysResetsAndStartsTheCooldown) {
  Start(3);
  struct After {
    std::string price;
    bool priceImage;
    std::size_t payouts;
  };
  // Entry i is the state after i videos. Three videos lead from "0/3" to "Get", and the fourth
  // pays and puts the count back to "0/3". The price picture is missing only while "Get" is shown.
  const After steps[] = {{"0/3", true, 0}, {"1/3", true, 0}, {"2/3", true, 0}, {"Get", false, 0}, {"0/3", true, 1}};
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    if (i > 0) Watch();
    const After& s = steps[i];
    EXPECT_EQ(item->PriceText(), s.price) << "after " << i << " videos";
    EXPECT_EQ(!item->PriceImage().empty(), s.priceImage) << "after " << i << " videos";
    EXPECT_EQ(announced.size(), s.payouts) << "after " << i << " videos";
    EXPECT_EQ(row->timer->IsActivated(), s.payouts > 0) << "after " << i << " videos";
  }
  EXPECT_EQ(refreshes, 4) << "every watched video refreshes the row";
  EXPECT_EQ(item->ValueText(), "15 砖石");
  ASSERT_EQ(announced.size(), 1u);
  EXPECT_FLOAT_EQ(announced[0].gems, 15);
  EXPECT_FALSE(announced[0].worldPos) << "the gems leave from the row's picture, in interface space";
  EXPECT_FLOAT_EQ(announced[0].position.x, 120);
  EXPECT_FLOAT_EQ(announced[0].position.y, 80);
  EXPECT_FLOAT_EQ(GameData::GetMoney(MoneyType::Gem), 0) << "crediting is the gem counter's part";

  EXPECT_EQ(Stored(Item::IsActiveKey), "True");
  // The payout happens a few frames after 15:00:00, so 600 seconds later is just past 15:10:00,
  // and rounding up to whole seconds gives 15:10:01.
  EXPECT_EQ(Stored(Item::TimerEndDateKey), "2026-03-14T15:10:01Z") << "600 s after the payout, rounded up";
  EXPECT_NEAR(row->timer->CurrentTime(), 600, 0.1);
  // The countdown ends on the row: the store and the row hear of it.
  const int before = refreshes;
  // About 36060 frames, one second more than the cooldown, so that the end is reached despite the
  // rounding.
  Step(static_cast<int>(601 / Frame));
  EXPECT_FALSE(row->timer->IsActivated()) << row->timer->CurrentTime() << " " << engine->Time().Time();
  EXPECT_EQ(Stored(Item::IsActiveKey), "False");
  EXPECT_EQ(refreshes, before + 1);
}

TEST_F(RareOreOfferTest, WithNoVideosRequiredEveryVideoPaysAndAnUnwatchedOneChangesNothing) {
  Start(0);
  EXPECT_EQ(item->PriceText(), "Get");
  // The first payout starts a countdown, yet the second and third video pay as well: the item
  // itself does not refuse a video during the cooldown.
  for (int i = 1; i <= 3; ++i) {
    Watch();
    EXPECT_EQ(announced.size(), static_cast<std::size_t>(i));
  }
  Start(3);
  Watch();
  Watch(false);
  EXPECT_EQ(item->PriceText(), "1/3") << "a cancelled video counts nothing";
  EXPECT_THAT(announced, testing::IsEmpty());
}

TEST_F(RareOreOfferTest, ACooldownSurvivesARestartWithTheTimeLeft) {
  Start(0);
  Watch();
  ASSERT_TRUE(row->timer->IsActivated());
  // Writes the end time to the file, from which the next run restores it.
  engine->Store().Save();

  Start(0, 200s, false);
  EXPECT_FALSE(row->timer->IsActivated()) << "no row yet, so nothing to show it on";
  row->Bind(*item);
  ASSERT_TRUE(row->timer->IsActivated()) << "restored as the row binds";
  // 200 of the 600 seconds passed between the two runs. The tolerance covers the end being rounded
  // up to a whole second and the frames played so far.
  EXPECT_NEAR(row->timer->CurrentTime(), 400, 1.5);
  EXPECT_THAT(announced, testing::IsEmpty()) << "a restore pays nothing";
}

TEST_F(RareOreOfferTest, AStoredEndInThePastEndsOnTheNextFrame) {
  Start(0);
  Watch();
  engine->Store().Save();
  Start(0, 3600s, false);
  row->Bind(*item);
  // The end, 15:10:01, is long past at 16:00, but binding still starts the countdown. The next
  // frame ends it in the usual way, which also sets the stored flag to "False".
  ASSERT_TRUE(row->timer->IsActivated());
  Step();
  EXPECT_FALSE(row->timer->IsActivated());
  EXPECT_EQ(Stored(Item::IsActiveKey), "False");
}

TEST_F(RareOreOfferTest, AnUnreadableStoredEndIsWarnedAboutAndMeansNoCooldown) {
  // Among these are a different date layout, a day that does not exist and a correct time followed
  // by a line break; the text must match as a whole and name a real date.
  for (const std::string damaged : {"03/14/2026 15:10:00", "2026-02-30T10:00:00Z", "", "2026-03-14T15:10:00Z\n"}) {
    Start(0, 0s, false);
    engine->Store().SetString(Item::IsActiveKey, "True");
    engine->Store().SetString(Item::TimerEndDateKey, damaged);
    // The log is shared by all passes of the loop, so the count so far is the base for the
    // comparison.
    const int warnings = log.Count("TimerEndDate");
    // Start has already initialized the item once, before the damaged values were stored, so it
    // has to read the store again. Initializing and binding together may warn only once.
    item->Initialize();
    row->Bind(*item);
    EXPECT_FALSE(row->timer->IsActivated()) << damaged;
    EXPECT_EQ(log.Count("TimerEndDate"), warnings + 1) << damaged;
  }
}

TEST(RareOreEndDate, TheStoredFormReadsBackAndNothingElseDoes) {
  // Whole seconds on purpose: the stored form has no fractions, so only such a time can come back
  // equal.
  const auto at = Now + 12min + 5s;
  EXPECT_EQ(Item::FormatEndDate(at), "2026-03-14T15:12:05Z");
  EXPECT_EQ(Item::ParseEndDate(Item::FormatEndDate(at)), at);
  // Each text breaks one point of the form: a space for the "T", no "Z", month 13, hour 24, a
  // two-digit year, and an offset in place of "Z".
  for (const char* text : {"2026-03-14 15:12:05Z", "2026-03-14T15:12:05", "2026-13-01T00:00:00Z",
                           "2026-03-14T24:00:00Z", "26-03-14T15:12:05Z", "2026-03-14T15:12:05+01:00"})
    EXPECT_FALSE(Item::ParseEndDate(text)) << text;
}

}  // namespace

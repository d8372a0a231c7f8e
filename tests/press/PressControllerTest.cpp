// The press cycle on a small press built in code: a head 2 x 1 resting at y 4 above an anvil
// 3 x 1 at y -1, so the head stops on the anvil at y 0 and travels 4 units. The default variant
// has straight curves, PressSpeedDown 2 s, PressSpeedUp 1 s, strength 7, shortest stroke 0.5 s.
#include "platform/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/render/Camera.h"
#include "press/BgFlashMaker.h"
#include "press/PressController.h"
#include "press/PressPart.h"
#include "press/PressTestData.h"
#include "press/PressVariation.h"
#include "support/IncomeFactorDoubles.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Game::BonusType;
using Game::BoosterType;
using Game::Press::BgFlashMaker;
using Game::Press::MoveDirection;
using Game::Press::PressController;
using Game::Press::PressPart;
using Game::Press::PressVariation;
using platform::Color;
using platform::SceneObject;
using platform::Vector3;
using press_test::Read;
using press_test::Variant;
using testing_support::FakeBonus;
using testing_support::FakeBonusView;
using testing_support::FakeBoosters;
using testing_support::TestWorld;

// Length of one world step in seconds. Strikes are noticed in whole steps, so the time tolerances
// are given as multiples of it.
constexpr float Frame = TestWorld::FrameTime;

SceneObject& Box(platform::Engine& engine, const std::string& name, SceneObject* parent, Vector3 position,
                 Vector3 size) {
  SceneObject& object = engine.CreateObject(name, parent);
  object.GetTransform().SetPosition(position);
  object.AddComponent<platform::BoxCollider>().SetSize(size);
  return object;
}

// One strike as the press announced it: engine time, the force passed to the event, and the head's
// height read inside the callback, before later steps move the head on.
struct Strike {
  double time;
  float force;
  float headY;
};

// A press with its camera flash and bonus view, in a world of its own.
class PressRig {
 public:
  // withBody: the head is a kinematic body, as in the game; otherwise its transform is moved.
  explicit PressRig(const Variant& variant = {}, bool withBody = false) {
    // The variant takes the same way as designer data, through the JSON reader, so a mistake in a
    // test's variant is reported here and not only as odd motion later.
    std::vector<std::string> errors;
    variation = Read<PressVariation>(variant.Json(), &errors);
    EXPECT_THAT(errors, testing::IsEmpty());
    platform::Engine& engine = world.Engine();

    SceneObject& cameraObject = engine.CreateObject("Camera");
    camera = &cameraObject.AddComponent<platform::Camera>();
    camera->SetBackgroundColor(Dark);
    flash = &cameraObject.AddComponent<BgFlashMaker>();
    // White, 0.05 s to appear and 0.1 s to fade: 0.15 s in all, far shorter than the time between
    // two strikes, so flashes of successive strikes stay apart.
    flash->Configure({1, 1, 1, 1}, 0.05f, 0.1f);
    SceneObject& bonusObject = engine.CreateObject("Bonus");
    bonusView = &bonusObject.AddComponent<FakeBonusView>();

    root = &engine.CreateObject("Press");
    // The press is put together while inactive and switched on at the end of the constructor, when
    // its parts, boosters, variation and strike subscription are all in place.
    root->SetActive(false);
    head = &Box(engine, "Head", root, {0, 4, 0}, {2, 1, 1});
    if (withBody) head->AddComponent<platform::PhysicsBody>().SetBodyType(platform::BodyType::Kinematic);
    anvil = &Box(engine, "Anvil", root, {0, -1, 0}, {3, 1, 1});
    press = &root->AddComponent<PressController>();
    press->SetPressParts({PressPart(head, anvil, MoveDirection::Down)});
    press->SetBoostersSettings(&boosters);
    press->Initialize(&bonusObject, flash, variation.get());
    press->SetSpeedMultiplier(1);
    // The lambda holds `this`, so a rig must stay at the address where it was built.
    press->PressCrush.Subscribe([this](float force) {
      strikes.push_back({world.Engine().Time().Time(), force, HeadY()});
    });
    root->SetActive(true);
  }

  static constexpr Color Dark{0, 0, 0, 1};

  float HeadY() const { return head->GetTransform().Position().y; }
  // The rig gives its press a single part, the head, so the front one is the part whose events the
  // tests raise.
  PressPart& Part() { return press->PressParts().front(); }
  // Counts from the building of the rig, not from the call: asking for 2 after one strike waits
  // for one more.
  bool RunUntilStrikes(std::size_t count, double maxSeconds = 20) {
    return world.RunUntil([&] { return strikes.size() >= count; }, maxSeconds);
  }
  bool RunUntilHeadBelow(float y) {
    return world.RunUntil([&] { return HeadY() <= y; }, 10);
  }
  double Now() { return world.Engine().Time().Time(); }

  // Built before the world, so they outlive the press that reads them.
  std::unique_ptr<PressVariation> variation;
  FakeBoosters boosters;
  TestWorld world;
  SceneObject* root = nullptr;
  SceneObject* head = nullptr;
  SceneObject* anvil = nullptr;
  PressController* press = nullptr;
  FakeBonusView* bonusView = nullptr;
  BgFlashMaker* flash = nullptr;
  platform::Camera* camera = nullptr;
  std::vector<Strike> strikes;
};

// Initialize works out the stop from the colliders: along the direction of travel the part's
// collider ends up touching the target's, while the other coordinates keep their starting values.
TEST(PressPartTest, StopsWithItsColliderRestingAgainstTheTargetsCollider) {
  TestWorld world;
  platform::Engine& engine = world.Engine();
  struct Case {
    const char* label;
    MoveDirection direction;
    Vector3 partPosition, partSize, partCenter, partScale;
    bool targetOnChild;
    Vector3 targetPosition, targetSize;
    Vector3 expected;
  };
  // Case one: the target's top is -1 + 0.5 = -0.5 and the part is 0.5 high below its centre, so it
  // stops at y 0. Case two: the collider reaches 0.75 below the node, so the stop is -0.5 + 0.75 =
  // 0.25. The last case: scale 2 makes the half width 1 and the target's left side is 3 - 0.5 =
  // 2.5, so the stop is x 1.5, with z still 2.
  const Case cases[] = {
      {"centred colliders",
       MoveDirection::Down,
       {0, 4, 0},
       {2, 1, 1},
       {},
       {1, 1, 1},
       false,
       {0, -1, 0},
       {3, 1, 1},
       {0, 0, 0}},
      {"part collider below its node",
       MoveDirection::Down,
       {0, 4, 0},
       {2, 1, 1},
       {0, -0.25f, 0},
       {1, 1, 1},
       false,
       {0, -1, 0},
       {3, 1, 1},
       {0, 0.25f, 0}},
      {"target collider on a child",
       MoveDirection::Down,
       {0, 4, 0},
       {2, 1, 1},
       {},
       {1, 1, 1},
       true,
       {0, -1, 0},
       {3, 1, 1},
       {0, 0, 0}},
      {"widened part moving right",
       MoveDirection::Right,
       {-4, 0, 2},
       {1, 1, 1},
       {},
       {2, 1, 1},
       false,
       {3, 0, 0},
       {1, 4, 1},
       {1.5f, 0, 2}},
  };
  for (const Case& c : cases) {
    SceneObject& part = engine.CreateObject(std::string("Part ") + c.label);
    part.GetTransform().SetPosition(c.partPosition);
    part.GetTransform().SetLocalScale(c.partScale);
    auto& box = part.AddComponent<platform::BoxCollider>();
    box.SetSize(c.partSize);
    box.SetCenter(c.partCenter);
    SceneObject& target = engine.CreateObject(std::string("Target ") + c.label);
    // With the collider on a child, the target node lies 2 lower than the collider. A stop
    // reckoned from the node instead of the collider would come out at y -2, not 0.
    target.GetTransform().SetPosition(c.targetOnChild ? c.targetPosition - Vector3{0, 2, 0} : c.targetPosition);
    SceneObject& holder = c.targetOnChild ? engine.CreateObject("Plate", &target) : target;
    // For the child this undoes the parent's offset, so the collider is where the case says; when
    // holder is the target itself, it only repeats the position.
    holder.GetTransform().SetPosition(c.targetPosition);
    holder.AddComponent<platform::BoxCollider>().SetSize(c.targetSize);

    PressPart pressPart(&part, &target, c.direction);
    pressPart.Initialize();
    EXPECT_TRUE(pressPart.IsMovable()) << c.label;
    EXPECT_EQ(pressPart.InitialPosition(), c.partPosition) << c.label;
    const Vector3 stop = pressPart.TargetPosition();
    EXPECT_NEAR(stop.x, c.expected.x, 1e-4) << c.label;
    EXPECT_NEAR(stop.y, c.expected.y, 1e-4) << c.label;
    // The stop is also where the part's progress along its way reads 1.
    EXPECT_NEAR(pressPart.GetT(stop), 1, 1e-5) << c.label;
    EXPECT_EQ(pressPart.Name(), part.Name()) << c.label;
  }
}

TEST(PressPartTest, AFixedPartStaysAndAnUnknownDirectionIsRejected) {
  TestWorld world;
  SceneObject& part = world.Engine().CreateObject("Fixed");
  PressPart fixed(&part, nullptr, MoveDirection::None);
  fixed.Initialize();
  EXPECT_FALSE(fixed.IsMovable());
  EXPECT_EQ(fixed.Direction(), (platform::Vector2{0, 0}));
  // 9 names no direction. The constructor takes it without complaint; it is Initialize that
  // throws.
  PressPart broken(&part, nullptr, static_cast<MoveDirection>(9));
  EXPECT_THROW(broken.Initialize(), std::out_of_range);
}

TEST(PressControllerTest, ADownStrokeTakesItsTimeDividedByTheSpeedFactorsButNeverLessThanTheShortestStroke) {
  struct Case {
    float speed;
    float booster;  // GameSpeed booster; 1: none
    double expected;
  };
  // Expected is 2 s / (speed x booster), but at least the shortest stroke of 0.5 s. Speed 10 would
  // give 0.2 and speed 3 with booster 2 would give 0.33, so both become 0.5; speed 2 with booster
  // 2 lands exactly on 0.5.
  const Case cases[] = {{1, 1, 2.0}, {10, 1, 0.5}, {0.5f, 1, 4.0}, {1, 2, 1.0}, {2, 2, 0.5}, {3, 2, 0.5}};
  for (const Case& c : cases) {
    // A new rig per case starts with the clock at 0 and the head at rest, so the time of the first
    // strike is the length of the first down stroke.
    PressRig rig;
    rig.press->SetSpeedMultiplier(c.speed);
    if (c.booster != 1) rig.boosters.event.Raise(BoosterType::GameSpeed, c.booster, 30, true);
    ASSERT_TRUE(rig.RunUntilStrikes(1));
    EXPECT_NEAR(rig.strikes[0].time, c.expected, 2.5 * Frame) << "speed " << c.speed << ", booster " << c.booster;
    EXPECT_NEAR(rig.strikes[0].headY, 0, 1e-4);
    EXPECT_FLOAT_EQ(rig.strikes[0].force, 7);
  }
}

TEST(PressControllerTest, StrokesAlternateWithoutJumpsAndAnEndedBoosterLeavesTheUnboostedTimes) {
  PressRig rig;
  rig.boosters.event.Raise(BoosterType::MultiplierIncome, 5, 30, true);  // not the press's business
  rig.boosters.event.Raise(BoosterType::GameSpeed, 2, 30, true);
  float lastY = rig.HeadY();
  float largestStep = 0;
  float highestBetween = 0;
  // Stepping by hand instead of using RunUntilStrikes lets the test look at the head after every
  // frame. The limit of 20 s ends the loop if strikes stop coming, and the count check after it
  // then fails.
  while (rig.strikes.size() < 3 && rig.Now() < 20) {
    rig.world.Step();
    largestStep = std::max(largestStep, std::abs(rig.HeadY() - lastY));
    lastY = rig.HeadY();
    if (rig.strikes.size() == 1) {
      highestBetween = std::max(highestBetween, rig.HeadY());
      // The booster ends in the step of the first strike, so the following up and down strokes run
      // at their plain times. The check for a factor other than 1 keeps the end from being raised
      // again on every later frame.
      if (rig.press->BoosterSpeedMultiplier() != 1) rig.boosters.event.Raise(BoosterType::GameSpeed, 2, 30, false);
    }
  }
  ASSERT_EQ(rig.strikes.size(), 3u);
  EXPECT_NEAR(rig.strikes[0].time, 1.0, 2.5 * Frame);                        // boosted down stroke
  EXPECT_NEAR(rig.strikes[1].time - rig.strikes[0].time, 3.0, 2.5 * Frame);  // up 1 s, down 2 s
  EXPECT_NEAR(rig.strikes[2].time - rig.strikes[1].time, 3.0, 2.5 * Frame);
  EXPECT_NEAR(highestBetween, 4, 0.05f) << "the up stroke goes back to the rest position";
  // The fastest stroke moves 4 units in 0.5 s; a reversal adds no more than the curve
  // inversion's tolerance of 0.01 of the way.
  EXPECT_LE(largestStep, 4 * 2 * Frame + 4 * 0.01f);
}

TEST(PressControllerTest, WithTheSuspensionFactorAt0ThePressHoldsAndThenCarriesOn) {
  PressRig rig;
  // Half of the 2 s stroke on a straight curve: the head is halfway, at y 2, and 1 s of the stroke
  // is left for after the pause.
  rig.world.RunFor(1.0);
  const float held = rig.HeadY();
  EXPECT_NEAR(held, 2, 0.1f);
  rig.press->Multiplier().Value() = 0;
  rig.world.RunFor(5.0);
  // Exact equality on purpose: at factor 0 the head may not creep at all, not even by a rounding
  // error.
  EXPECT_EQ(rig.HeadY(), held);
  EXPECT_THAT(rig.strikes, testing::IsEmpty());
  rig.press->Multiplier().Value() = 1;
  const double resumed = rig.Now();
  ASSERT_TRUE(rig.RunUntilStrikes(1));
  EXPECT_NEAR(rig.strikes[0].time - resumed, 1.0, 2.5 * Frame);
}

TEST(PressControllerTest, DuringTheSpeedBonusEveryStrikeIsStrongerAndFlashesTheBackgroundOnce) {
  PressRig rig;
  const FakeBonus money(BonusType::Money, 10);
  const FakeBonus speed(BonusType::SpeedBoost, 3);
  rig.bonusView->event.Raise(money, true);  // only the speed bonus concerns the press
  rig.bonusView->event.Raise(speed, true);
  int flashes = 0;
  bool lit = false;
  Color brightest = PressRig::Dark;
  // Steps until the rig has seen `strikes` strikes in total, counting each change from dark to lit
  // as one flash. A flash that stays lit over several frames counts once. The loop ends in the
  // step of the last strike, so that flash is counted only because it already shows in the same
  // step.
  const auto watch = [&](std::size_t strikes) {
    while (rig.strikes.size() < strikes && rig.Now() < 30) {
      rig.world.Step();
      const Color now = rig.camera->BackgroundColor();
      if (now.r > brightest.r) brightest = now;
      if (!lit && now != PressRig::Dark) ++flashes;
      lit = now != PressRig::Dark;
    }
    rig.world.RunFor(0.3);  // let the last flash fade
    EXPECT_EQ(rig.camera->BackgroundColor(), PressRig::Dark);
  };
  watch(3);
  ASSERT_EQ(rig.strikes.size(), 3u);
  // The default strength 7 times the bonus value 3.
  for (const Strike& s : rig.strikes) EXPECT_FLOAT_EQ(s.force, 21);
  EXPECT_EQ(flashes, 3);
  EXPECT_EQ(brightest, (Color{1, 1, 1, 1}));

  rig.bonusView->event.Raise(speed, false);
  flashes = 0;
  // The count goes on from the three strikes above, so this waits for two more, now without the
  // bonus.
  watch(5);
  ASSERT_EQ(rig.strikes.size(), 5u);
  EXPECT_FLOAT_EQ(rig.strikes[4].force, 7);
  EXPECT_EQ(flashes, 0);
}

TEST(PressControllerTest, TouchingOreSlowsTheStrokeAndStopsItShortOfTheTarget) {
  // Contact at y 2: half the remaining way is y 1. Contact at y 0.8: half of it would be y 0.4,
  // closer than the 0.5 allowed above the anvil.
  struct Case {
    float contactBelow;
    float expectedStop;
    double expectedTime;  // from the contact to the strike: the rest of the way at half speed
  };
  // The plain stroke moves 4 units in 2 s, so half speed is 1 unit a second. From y 2 to y 1 takes
  // 1 s; from y 0.8 to the limit of y 0.5 takes 0.3 s.
  const Case cases[] = {{2.0f, 1.0f, 1.0}, {0.8f, 0.5f, 0.3}};
  for (const Case& c : cases) {
    PressRig rig;
    ASSERT_TRUE(rig.RunUntilHeadBelow(c.contactBelow));
    const float contactY = rig.HeadY();
    // The touch is raised by hand on the part, so this test needs neither physics bodies nor a
    // piece of ore.
    rig.Part().PressPartCollidedWithOre.Raise(rig.Part());
    EXPECT_TRUE(rig.press->BeginToCrush());
    const double contact = rig.Now();
    // A second piece touched on the way changes nothing.
    rig.world.Step(10);
    rig.Part().PressPartCollidedWithOre.Raise(rig.Part());
    ASSERT_TRUE(rig.RunUntilStrikes(1));
    // Worked out from the height the head really had: it is first seen up to a frame's travel
    // below contactBelow, and the aim shifts with it.
    const float aim = std::max(contactY / 2, 0.5f);
    EXPECT_NEAR(rig.strikes[0].headY, aim, 0.05f) << "contact at " << contactY;
    EXPECT_NEAR(rig.strikes[0].headY, c.expectedStop, 0.1f);
    EXPECT_NEAR(rig.strikes[0].time - contact, c.expectedTime, 0.08) << "contact at " << contactY;
    // The strike clears the flag, so each down stroke can be slowed by a touch of its own.
    EXPECT_FALSE(rig.press->BeginToCrush());

    // On the way up a touch is ignored, and the next down stroke goes the whole way.
    rig.world.Step(5);
    rig.Part().PressPartCollidedWithOre.Raise(rig.Part());
    EXPECT_FALSE(rig.press->BeginToCrush());
    ASSERT_TRUE(rig.RunUntilStrikes(2));
    EXPECT_NEAR(rig.strikes[1].headY, 0, 1e-4);
  }
}

TEST(PressControllerTest, AKinematicHeadSqueezesAPieceInThePressureZoneAndPassesOtherPieces) {
  // A piece 0.9 high lies on the anvil (top at y -0.5): the head touches it with its centre at
  // y 0.9 and aims at half the rest of the way, 0.45, held back to 0.5 above the anvil.
  struct Case {
    const char* tag;
    float expectedStop;
  };
  const Case cases[] = {{"Ball To Crush", 0.5f}, {"Untagged", 0.0f}};
  for (const Case& c : cases) {
    // With a body on the head, the touch has to come from the physics contact itself; no event is
    // raised by hand here.
    PressRig rig(Variant{}, true);
    SceneObject& piece = Box(rig.world.Engine(), "Piece", nullptr, {0, -0.05f, 0}, {0.9f, 0.9f, 1});
    piece.AddComponent<platform::PhysicsBody>();
    piece.SetTag(c.tag);
    bool touched = false;
    while (rig.strikes.empty() && rig.Now() < 10) {
      rig.world.Step();
      // The flag is gathered after every step because the strike clears it again, so a look after
      // the loop would miss it.
      touched = touched || rig.press->BeginToCrush();
    }
    ASSERT_EQ(rig.strikes.size(), 1u) << c.tag;
    // An expected stop other than 0 doubles as the mark of the case in which the touch has to be
    // noticed.
    EXPECT_EQ(touched, c.expectedStop != 0) << c.tag;
    EXPECT_NEAR(rig.strikes[0].headY, c.expectedStop, 0.06f) << c.tag;
  }
}

}  // namespace

// The first screen's belt: capture and drive, the speed ramp, the tubes' pause, the sale at the
// right end, the unlock of the second screen, and the layout from the screen's rectangle.
#include "transport/Conveyor.h"

#include "pieces/Piece.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/RectTransform.h"
#include "screens/CameraUtils.h"
#include "screens/GameScreenController.h"
#include "screens/GameScreenSetting.h"
#include "screens/GameScreensManager.h"
#include "transport/TransportWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::Vector3;
using transport_test::Near;
using transport_test::Ore;

// Left, bottom, right, top: 9 wide and 16 high around the origin, the same area the camera below
// shows.
constexpr platform::Rect ScreenBounds{-4.5f, -8, 4.5f, 8};

// The belt, its box, the money manager and a camera, wired together but switched off. A test
// adjusts the wiring first and then calls Start(), which makes the belt lay itself out. It is a
// plain struct so that layout tests can build one for each case.
struct BeltWorld {
  // handBounds: the belt's screen hands it its rectangle, as one switched on at layout time gets it.
  explicit BeltWorld(bool handBounds = true) : upgrades(transport_test::ReadUpgrades()) {
    platform::Engine& engine = world.Engine();
    platform::SceneObject& cameraObject = engine.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    camera = &cameraObject.AddComponent<platform::Camera>();
    // Half the visible height, so the view is 16 units high.
    camera->SetOrthographicSize(8);

    money = &engine.CreateObject("Money Manager").AddComponent<Game::MoneyManager>();
    money->SetBoostersSettings(&boosters);

    boxParts = transport_test::MakeBox(engine);
    boxParts.box->SetMoneyMode(10, 0.05f, 10);

    beltObject = &engine.CreateObject("Belt");
    // Off before any component is added, so the conveyor can't start until its references, speeds
    // and offsets are set.
    beltObject->SetActive(false);
    beltObject->GetTransform().SetPosition({0, -3.4f, 0});
    beltSprite = &transport_test::AddSprite(*beltObject, {9, 0.6f});
    beltSprite->SetOrderInLayer(20);
    // The collider sits on a child because the layout places it apart from the sprite: the belt
    // ends at z 5 and the collider at z -0.5.
    platform::SceneObject& surface = engine.CreateObject("Surface", beltObject);
    collider = &surface.AddComponent<platform::BoxCollider>();
    collider->SetSize({9, 0.6f, 2});
    conveyor = &beltObject->AddComponent<Conveyor>();
    conveyor->SetReferences(collider, boxParts.box, money, camera, upgrades.get());
    // The tests below count on a resting speed of 1, a top speed of 2, a threshold of five bodies
    // and a gain of 2 units per second each second.
    conveyor->SetSpeeds(1, 2, 5, 2, 2);
    // The zone starts 1 unit past the right edge, and the collider reaches 0.5 past the left one.
    conveyor->SetOffsets(1, 0.5f);
    if (handBounds) conveyor->SetGameScreenBounds(ScreenBounds);

    templ = &MakeTemplate("Ore", 1);

    GameData::MoneyChangeWithAnimation().Subscribe([this](Vector3, bool, float cost, float, MoneyType type) {
      announced.push_back({cost, type});
    });
  }

  // A piece of `parts` equal colliders: several parts enter a trigger in the same step.
  Ore& MakeTemplate(std::string name, int parts) {
    platform::SceneObject& object = world.Engine().CreateTemplate(std::move(name));
    object.AddComponent<platform::PhysicsBody>();
    for (int i = 0; i < parts; ++i) object.AddComponent<platform::BoxCollider>().SetSize({0.3f, 0.3f, 1});
    return object.AddComponent<Ore>();
  }
  // Sets the level without announcing it, as for a game that was already unlocked; call it before
  // Start().
  void SetUnlockedAtStart() { GameData::SetUpgradeLevel("SmeltersUnlock", 1); }
  // Switches the belt and its box on and lets the belt lay itself out.
  void Start() {
    boxParts.object->SetActive(true);
    beltObject->SetActive(true);
    world.Step(2);
  }
  void Unlock() {
    // The level is set before the event is raised, so a listener that looks it up already finds
    // the new value.
    GameData::SetUpgradeLevel("SmeltersUnlock", 1);
    upgrades->GetUpgradeListItem(UI::ListItems::UpgradeType::SmeltersUnlock).LevelIncreased().Raise();
  }

  // An ore piece just above the belt's top edge, subscribed for income as the spawner does it.
  Ore& Drop(float x) { return Drop(x, *templ); }
  Ore& Drop(float x, Ore& from) {
    // The pool may hand back a used piece, so its position, velocity and cost are all set again.
    Ore* ore = Utilities::ObjectPool::PullOrCreate(&from);
    // The belt's top edge is at -3.4 + 0.3 = -3.1 and a piece is 0.3 high, so it starts with a gap
    // of 0.05 and has to fall onto the belt.
    ore->SetPosition({x, -2.9f, 0});
    ore->Body()->SetVelocity({0, 0, 0});
    ore->SetCost(10);
    money->Subscribe(*ore);
    return *ore;
  }
  bool Captured(Ore& ore) { return conveyor->Carries(*ore.Body()); }
  // Waits up to 2 s of game time for all the pieces to be captured together. A timeout is a fatal
  // failure, but ASSERT returns only from this helper, so the calling test goes on.
  void RunUntilCaptured(std::vector<Ore*> ores) {
    ASSERT_TRUE(world.RunUntil(
        [&] {
          for (Ore* ore : ores)
            if (!Captured(*ore)) return false;
          return true;
        },
        2));
  }
  // Physics steps and frames don't run in pace, so tests of a change per step count the steps
  // instead of deriving them from the time.
  int PhysicsSteps() { return static_cast<int>(world.Engine().Time().PhysicsStepCount()); }

  struct Announcement {
    float cost;
    MoneyType type;
  };

  // The settings and boosters come before the world so that they are destroyed after it: the
  // conveyor and the money manager hold pointers to them.
  std::unique_ptr<Settings::UI::Tabs::UpgradeSettings> upgrades;
  testing_support::FakeBoosters boosters;
  testing_support::TestWorld world;
  platform::Camera* camera = nullptr;
  Game::MoneyManager* money = nullptr;
  transport_test::BoxParts boxParts;
  platform::SceneObject* beltObject = nullptr;
  platform::SpriteRenderer* beltSprite = nullptr;
  platform::BoxCollider* collider = nullptr;
  Conveyor* conveyor = nullptr;
  Ore* templ = nullptr;
  std::vector<Announcement> announced;
};

class ConveyorTest : public ::testing::Test, public BeltWorld {};

TEST_F(ConveyorTest, ABodyThatTouchesTheBeltIsCapturedAndDrivenRightEvenWhenItBouncesOff) {
  Start();
  Ore& ore = Drop(-3);
  const int originalLayer = ore.Object().Layer();
  RunUntilCaptured({&ore});
  const int beltLayer =
      platform::PhysicsWorld::Of(world.Engine()).GetLayers().IndexOf(Conveyor::PiecesOnConveyorLayerName);
  ASSERT_GE(beltLayer, 0);
  EXPECT_NE(originalLayer, beltLayer);
  EXPECT_EQ(ore.Object().Layer(), beltLayer);

  // One second at speed 1 should move the piece by about 1 unit.
  const float x = ore.Position().x;
  world.RunFor(1);
  // Friction with the belt takes part of each step's push.
  EXPECT_NEAR(ore.Position().x - x, 1, 0.15);

  // Thrown up off the belt: still captured, still driven at the belt's speed, its fall untouched.
  ore.Body()->SetVelocity({0, 4, 0});
  world.RunFor(0.2);
  EXPECT_GT(ore.Position().y, -2.5f);
  EXPECT_TRUE(Captured(ore));
  // The throw set x to 0, so a value of 1 shows that the belt drives the piece while it is in the
  // air.
  EXPECT_FLOAT_EQ(ore.Body()->Velocity().x, 1);
  EXPECT_LT(ore.Body()->Velocity().y, 4);
  EXPECT_EQ(conveyor->CarriedCount(), 1);
}

TEST_F(ConveyorTest, MoreBodiesThanTheThresholdAccelerateToTheTopSpeedAndFewerSettleBackToTheDefault) {
  Start();
  std::vector<Ore*> ores;
  // Placed at -4, -3.5 and so on to -2; half a unit apart, pieces 0.3 wide don't touch each other.
  for (int i = 0; i < 5; ++i) ores.push_back(&Drop(-4.0f + 0.5f * static_cast<float>(i)));
  RunUntilCaptured(ores);
  world.RunFor(0.3);
  // Five is the threshold itself, and only more than five bodies speed the belt up.
  EXPECT_FLOAT_EQ(conveyor->CurrentSpeed(), 1) << "five bodies ride at the resting speed";

  ores.push_back(&Drop(-1.5f));
  RunUntilCaptured(ores);
  // The ramp may have begun while the sixth piece was being captured, so the gain is measured from
  // here: 0.04 for each step of 0.02 s, or 0.4 over ten steps.
  const int steps = PhysicsSteps();
  const float speed = conveyor->CurrentSpeed();
  world.RunFor(0.2);
  EXPECT_NEAR(conveyor->CurrentSpeed(), speed + 2 * 0.02f * static_cast<float>(PhysicsSteps() - steps), 1e-4);
  // The highest value over one second is kept because an overshoot past 2 that settled back would
  // not show in the final reading.
  float highest = 0;
  for (int frame = 0; frame < 60; ++frame) {
    world.Step();
    highest = std::max(highest, conveyor->CurrentSpeed());
  }
  EXPECT_FLOAT_EQ(highest, 2);
  EXPECT_FLOAT_EQ(conveyor->CurrentSpeed(), 2);

  ores.back()->Object().SetActive(false);  // back in the pool, say
  // Back at five bodies the belt slows down gradually: partway after 0.2 s, at rest after a
  // further 0.5 s.
  world.RunFor(0.2);
  EXPECT_EQ(conveyor->CarriedCount(), 5);
  EXPECT_LT(conveyor->CurrentSpeed(), 2);
  EXPECT_GT(conveyor->CurrentSpeed(), 1);
  world.RunFor(0.5);
  EXPECT_FLOAT_EQ(conveyor->CurrentSpeed(), 1) << "settles at the resting speed and stops there";
}

TEST_F(ConveyorTest, InactiveAndKinematicBodiesAreDroppedAndNoLongerDriven) {
  Start();
  Ore& kept = Drop(-3);
  Ore& pooled = Drop(-2);
  Ore& moved = Drop(-1);
  RunUntilCaptured({&kept, &pooled, &moved});

  pooled.Object().SetActive(false);
  moved.Body()->SetKinematic(true);
  const int steps = PhysicsSteps();
  // Bodies are dropped during a physics step. A frame of 1/60 s is shorter than a step of 0.02 s
  // and may contain none, so the test waits for the step count to move.
  world.RunUntil([&] { return PhysicsSteps() > steps; }, 1);
  EXPECT_EQ(conveyor->CarriedCount(), 1);
  EXPECT_TRUE(Captured(kept));
  EXPECT_FALSE(Captured(moved));
  world.RunFor(0.2);
  EXPECT_FLOAT_EQ(moved.Body()->Velocity().x, 0);
}

TEST_F(ConveyorTest, SuspensionRampsThePaceToStillAndBackWithoutTouchingTheRampedSpeed) {
  Start();
  Ore& ore = Drop(-3);
  RunUntilCaptured({&ore});

  conveyor->Suspend();
  // Three frames are 0.05 s, a third of the way down the 0.15 s ramp.
  world.Step(3);
  const float reached = conveyor->SpeedMultiplier();
  EXPECT_GT(reached, 0);
  EXPECT_LT(reached, 1);
  conveyor->Suspend();  // a repeat does not restart the ramp
  // Ten frames in all, about 0.167 s. A ramp started over by the second call would last until 0.2
  // s and still be moving here.
  world.Step(7);
  EXPECT_FLOAT_EQ(conveyor->SpeedMultiplier(), 0) << "at a standstill 0.15 s after the first call";
  EXPECT_TRUE(conveyor->IsSuspended());
  // The pause works through a multiplier of its own, so the ramped speed stays at 1 and is there
  // unchanged after Resume().
  EXPECT_FLOAT_EQ(conveyor->CurrentSpeed(), 1);
  const float x = ore.Position().x;
  world.RunFor(0.5);
  EXPECT_NEAR(ore.Position().x, x, 0.01);

  conveyor->Resume();
  world.Step(4);
  const float halfway = conveyor->SpeedMultiplier();
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, 1);
  // Called 4 frames into the way back up. The multiplier has to fall from the value it reached,
  // without first jumping to 1.
  conveyor->Suspend();  // turns around from where the ramp got
  world.Step();
  EXPECT_LT(conveyor->SpeedMultiplier(), halfway);
  world.Step(9);
  EXPECT_FLOAT_EQ(conveyor->SpeedMultiplier(), 0);

  conveyor->Resume();
  conveyor->Resume();
  world.Step(10);
  EXPECT_FLOAT_EQ(conveyor->SpeedMultiplier(), 1);
  EXPECT_FALSE(conveyor->IsSuspended());
  EXPECT_FLOAT_EQ(conveyor->AppliedSpeed(), 1);
}

TEST_F(ConveyorTest, APieceReachingTheZoneIsSoldOnceWithTheIncomeMultipliersAndShownByTheBox) {
  Start();
  // Doubles the income, so the piece's cost of 10 is announced as 20.
  boosters.event.Raise(Game::BoosterType::MultiplierIncome, 2, 30, true);
  // The zone begins at x 5.5 and the piece's right side at 5.25, so it rides a quarter of a unit
  // on the collider beyond the screen. Its two parts lie on the same spot and enter the trigger
  // together.
  Ore& ore = Drop(5.1f, MakeTemplate("Two-part ore", 2));
  ASSERT_TRUE(world.RunUntil([&] { return ore.IsRetiring(); }, 2));

  // Both parts of the piece entered the zone; it was sold once.
  ASSERT_EQ(announced.size(), 1u);
  EXPECT_FLOAT_EQ(announced[0].cost, 20);
  EXPECT_EQ(announced[0].type, MoneyType::Money);
  // The second particle follows the first after 0.05 s, and the piece needs time to go back to the
  // pool.
  world.RunFor(0.2);
  EXPECT_FALSE(Captured(ore));
  // 20 money at 10 a particle.
  EXPECT_EQ(boxParts.particles->ParticleCount(), 2);
  EXPECT_FALSE(ore.Object().ActiveSelf());
  EXPECT_EQ(announced.size(), 1u);
}

TEST_F(ConveyorTest, AfterTheUnlockTheZoneIsGoneAndPiecesFallOffTheEnd) {
  Start();
  platform::SceneObject* zone = conveyor->DestructionZone();
  ASSERT_NE(zone, nullptr);
  // Tells whether the object itself is gone: the conveyor gives up its pointer at once, while the
  // object disappears during the next frame.
  const platform::Handle<platform::SceneObject> zoneHandle(zone);

  Unlock();
  EXPECT_EQ(conveyor->DestructionZone(), nullptr);
  EXPECT_FALSE(boxParts.box->IsTubeShown());
  world.Step();
  EXPECT_EQ(zoneHandle.Get(), nullptr);
  world.RunFor(0.3);
  EXPECT_FALSE(boxParts.tube->Enabled()) << "the outlet faded out and went";
  EXPECT_TRUE(boxParts.lamp->Object().ActiveSelf());
  // The collider keeps its reach until the next start.
  EXPECT_FLOAT_EQ(collider->Size().x, 10.5f);

  // Past the screen's edge at 4.5 but still above the collider, which ends at 5.5, so the piece is
  // carried off the end and falls.
  Ore& ore = Drop(4.8f);
  world.RunFor(2);
  EXPECT_FALSE(ore.IsRetiring());
  EXPECT_GT(ore.Position().x, 5.5f);
  EXPECT_LT(ore.Position().y, -3.5f) << "dropped past the screen's edge";
  EXPECT_TRUE(announced.empty());
  EXPECT_EQ(boxParts.particles->ParticleCount(), 0);
}

TEST(ConveyorLayoutTest, LaysItselfOutFromTheScreenWithAZoneOnlyWhileLocked) {
  struct Case {
    const char* name;
    bool unlocked;
    // Locked: 9 + 1 + 0.5 = 10.5, from -5 to 5.5, centred at 0.25. Unlocked: 9 + 0.5 = 9.5, from
    // -5 to 4.5, centred at -0.25.
    float colliderWidth;  // screen + zone offset (when there is a zone) + left offset
    float colliderCentre;
  };
  const Case cases[] = {{"locked: the zone one unit past the edge", false, 10.5f, 0.25f},
                        {"unlocked: no zone", true, 9.5f, -0.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BeltWorld fresh;
    if (c.unlocked) fresh.SetUnlockedAtStart();
    // Moved aside on purpose: the layout has to bring the collider back to x 0, or its centre and
    // width would be off by 0.7.
    fresh.collider->Object().GetTransform().SetLocalPosition({0.7f, 0, 0});
    fresh.Start();

    const float screenWidth = Game::Camera::CameraUtils::Bounds(*fresh.camera).Width();
    EXPECT_FLOAT_EQ(screenWidth, 9);
    EXPECT_EQ(fresh.beltSprite->Size(), (platform::Vector2{screenWidth, 0.6f}));
    EXPECT_EQ(fresh.beltObject->GetTransform().Position(), (Vector3{0, -3.4f, 5}))
        << "keeps its height without a panel";
    EXPECT_FLOAT_EQ(fresh.collider->Size().x, c.colliderWidth);
    EXPECT_FLOAT_EQ(fresh.collider->Size().y, 0.6f);
    EXPECT_FLOAT_EQ(fresh.collider->Center().x, c.colliderCentre);
    const Vector3 colliderAt = fresh.collider->Object().GetTransform().Position();
    EXPECT_FLOAT_EQ(colliderAt.x, 0);
    EXPECT_FLOAT_EQ(colliderAt.z, -0.5f);
    EXPECT_FLOAT_EQ(fresh.conveyor->CurrentSpeed(), 1);

    // The box stands against the screen's right edge.
    const Vector3 boxAt = fresh.boxParts.box->Position();
    EXPECT_FLOAT_EQ(boxAt.x, 4.5f - 0.9f);
    EXPECT_FLOAT_EQ(boxAt.y, -4.65f);
    EXPECT_FLOAT_EQ(boxAt.z, -5);
    EXPECT_EQ(fresh.boxParts.box->IsTubeShown(), !c.unlocked);
    EXPECT_EQ(fresh.boxParts.tube->Enabled(), !c.unlocked);

    platform::SceneObject* zone = fresh.conveyor->DestructionZone();
    EXPECT_EQ(zone != nullptr, !c.unlocked);
    // The unlocked case ends here, as it has no zone to examine.
    if (!zone) continue;
    EXPECT_EQ(zone->Name(), Conveyor::DestructionZoneName);
    EXPECT_EQ(zone->Parent(), fresh.beltObject);
    EXPECT_EQ(zone->Layer(), fresh.beltObject->Layer());
    // The screen's edge, half the zone's width and the offset: 4.5 + 5 + 1 = 10.5, which puts the
    // zone's near side at 5.5, exactly where the collider ends.
    EXPECT_EQ(zone->GetTransform().Position(), (Vector3{4.5f + 5 + 1, -3.4f, 0}));
    const auto* trigger = zone->GetComponent<platform::BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->IsTrigger());
    EXPECT_EQ(trigger->Size(), Conveyor::DestructionZoneSize);
  }
}

// Screens hand their rectangle only to what is switched on when they are laid out.
TEST(ConveyorLayoutTest, ABeltLeftOutWhenTheScreensWereLaidOutReadsItsScreen) {
  // No rectangle is handed over, so the belt has to work it out from the screen it is placed
  // under. That screen is 9 wide at x 20, its right edge is at 24.5 and the zone lands at 30.5.
  BeltWorld w(false);
  platform::SceneObject& screenObject = w.world.Engine().CreateObject("Screen 2");
  auto& screen = screenObject.AddComponent<Game::GameScreen::GameScreenController>();
  screen.SetPosition({20, 0});
  screen.Initialize(Game::GameScreen::GameScreenSetting(&screen, false, false, 9, 16, true));
  w.beltObject->SetParent(&screenObject, false);
  w.Start();
  EXPECT_FLOAT_EQ(w.beltObject->GetTransform().Position().x, 20);
  ASSERT_NE(w.conveyor->DestructionZone(), nullptr);
  EXPECT_FLOAT_EQ(w.conveyor->DestructionZone()->GetTransform().Position().x, 24.5f + 5 + 1);
}

TEST_F(ConveyorTest, StandsOnTheMoneyPanelWhenThereIsOne) {
  platform::SceneObject& panelObject = world.Engine().CreateObject("Money Panel");
  platform::ui::RectTransform& panel = platform::ui::RectTransform::Require(panelObject);
  world.Step();
  // The panel's position is in screen pixels, so the world height of -5 is converted before it is
  // used; the belt has to convert it back.
  const Vector3 screen = camera->WorldToScreenPoint({0, -5, 0});
  panelObject.GetTransform().SetPosition({screen.x, screen.y, 0});
  conveyor->SetMoneyPanel(&panel);
  Start();
  const Vector3 beltAt = beltObject->GetTransform().Position();
  // A position is the belt's centre, so resting its bottom edge at -5 adds half its height of 0.6.
  EXPECT_NEAR(beltAt.y, -5 + 0.3f, 1e-4) << "the belt's bottom edge on the panel's height";
}

TEST_F(ConveyorTest, DividersRideAtTheAppliedSpeedAndWrapAround) {
  conveyor->SetDividers("divider", 0.5f, 0.05f);
  testing_support::LogCapture log;  // the headless atlas has no pictures: the dividers are points
  Start();
  // From the belt's left end to its right end, 9 units (and a little height) at 0.5 apart.
  ASSERT_EQ(conveyor->DividerCount(), 19);
  const auto* first = conveyor->Divider(0)->GetComponent<platform::SpriteRenderer>();
  EXPECT_EQ(first->SortingLayer(), beltSprite->SortingLayer());
  // One above the belt's own order of 20, so the dividers are drawn over it.
  EXPECT_EQ(first->OrderInLayer(), 21);
  EXPECT_FALSE(first->VisibleInsideMask());

  std::vector<float> xs;
  for (int i = 0; i < conveyor->DividerCount(); ++i) xs.push_back(conveyor->Divider(i)->GetTransform().Position().x);
  EXPECT_NEAR(xs[1] - xs[0], 0.5f, 1e-4);
  world.Step(6);
  // Six frames at speed 1 make 0.1 units.
  const float moved = 6 * testing_support::TestWorld::FrameTime;
  EXPECT_NEAR(conveyor->Divider(0)->GetTransform().Position().x, xs[0] + moved, 1e-4);
  // The last one passed the right end and went back by the whole run.
  const float run = xs.back() - xs.front() + 0.5f;
  const float last = conveyor->Divider(18)->GetTransform().Position().x;
  // Either place is accepted, because whether the last divider has wrapped yet depends on where
  // the layout put it.
  EXPECT_TRUE(Near(last, xs.back() + moved) || Near(last, xs.back() + moved - run, 0.05f)) << last;
  for (float x : xs) EXPECT_LE(x, 4.5f + 1e-4f);
}

TEST_F(ConveyorTest, TheLastBeltSpansTheIntermediateZoneAndIgnoresThePauseAndTheUnlock) {
  platform::Engine& engine = world.Engine();
  platform::SceneObject& root = engine.CreateObject("Game Screens");
  // Kept off until the list is complete, because switching the root on is what lays the screens
  // out.
  root.SetActive(false);
  auto& manager = root.AddComponent<Game::GameScreen::GameScreensManager>();
  std::vector<Game::GameScreen::GameScreenSetting> list;
  const float widths[] = {9, 2, 9};
  for (int i = 0; i < 3; ++i) {
    auto& screen =
        engine.CreateObject("Screen" + std::to_string(i), &root).AddComponent<Game::GameScreen::GameScreenController>();
    screen.Configure(nullptr, i == 1 ? std::string(Game::GameScreen::GameScreensManager::IntermediateLayer) : "Screen",
                     i);
    list.emplace_back(&screen, false, false, widths[i], 16, i != 1);
  }
  manager.SetGameScreens(std::move(list));
  root.SetActive(true);

  conveyor->SetScreens(&manager, true);
  conveyor->SetGameScreenBounds(ScreenBounds);
  Start();
  // The belt covers its 9-wide screen and the 2-wide zone before it. Centred at -1 it runs from
  // -6.5 to 4.5, so it grows to the left and the right end stays at the screen's edge.
  EXPECT_EQ(beltSprite->Size(), (platform::Vector2{11, 0.6f}));
  EXPECT_FLOAT_EQ(beltObject->GetTransform().Position().x, -1);
  EXPECT_FLOAT_EQ(collider->Size().x, 9 + 1 + 0.5f + 2);

  conveyor->Suspend();
  // Twelve frames are 0.2 s, longer than the whole ramp, so a pause that took effect would have
  // brought the multiplier to 0.
  world.Step(12);
  EXPECT_FALSE(conveyor->IsSuspended());
  EXPECT_FLOAT_EQ(conveyor->SpeedMultiplier(), 1);
  Unlock();
  world.Step();
  // Unlocking removes the zone and the outlet of an ordinary belt; on the last one both stay.
  EXPECT_NE(conveyor->DestructionZone(), nullptr);
  EXPECT_TRUE(boxParts.box->IsTubeShown());
}

TEST_F(ConveyorTest, ASmallestPieceOnAPieceGetsTheBeltsLayerButIsNotCaptured) {
  Start();
  // Resting on another piece far above the belt, out of play otherwise.
  platform::SceneObject& object = world.Engine().CreateObject("Piece");
  // Inactive, so it never meets the belt physically and the layer can change only through the call
  // below.
  object.SetActive(false);
  object.GetTransform().SetPosition({-3, 2, 0});
  auto& piece = object.AddComponent<Game::Pieces::Piece>();
  conveyor->OnSmallestPieceTouchedConveyorPiece(&piece);
  // A null piece has to be accepted and ignored.
  conveyor->OnSmallestPieceTouchedConveyorPiece(nullptr);
  EXPECT_EQ(object.Layer(),
            platform::PhysicsWorld::Of(world.Engine()).GetLayers().IndexOf(Conveyor::PiecesOnConveyorLayerName));
  EXPECT_EQ(conveyor->CarriedCount(), 0);
}

}  // namespace

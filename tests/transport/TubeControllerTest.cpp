// The tube controller: the entrance before and after the unlock, and the pause of the whole line
// while a smelter's buffer is full.
#include "transport/TubeController.h"

#include "core/GameData.h"
#include "core/ISuspendable.h"
#include "core/PlayCounters.h"
#include "pieces/Piece.h"
#include "platform/physics/BoxCollider.h"
#include "progression/UpgradeSettings.h"
#include "progression/UpgradeTypeListItem.h"
#include "runtime/CollisionEvent.h"
#include "transport/TransportWorld.h"
#include "transport/TubeNode.h"
#include "transport/TubeWorld.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Game::Pieces::Piece;
using Game::Tube::TubeController;
using Game::Tube::TubeNode;

// A machine of the line that only counts what it is told.
class Machine : public platform::Component, public Game::ISuspendable {
 public:
  static constexpr std::string_view TypeName = "TubeTestMachine";
  void Suspend() override { ++suspends; }
  void Resume() override { ++resumes; }
  int suspends = 0;
  int resumes = 0;
};

// The shared setup is a two-node line with one running and one sleeping machine around a
// controller. The plain pointers stay null until Build has run, and the objects behind them live
// in the world that comes with TubeWorld.
class TubeControllerTest : public ::testing::Test, public transport_test::TubeWorld {
 protected:
  TubeControllerTest() : upgrades(transport_test::ReadUpgrades()) {}

  // entrance -> last, 1 unit apart; the trigger on its own object; the controller switched on.
  void Build(bool unlockedAtStart) {
    // A saved unlock has to be stored before the controller is switched on below. Here only the
    // level is set, with no event raised, so the controller must find the unlock itself as it
    // starts.
    if (unlockedAtStart) GameData::SetUpgradeLevel("SmeltersUnlock", 1);
    last = &Node("Last", {0, -1, 0});
    // Ore(1) is what this buffer counts; pieces of another type are held without filling it.
    last->SetCurrentRequiredTypeID(1);
    // The last node is made first because the entrance takes a pointer to it in its list of next
    // nodes.
    entrance = &Node("Entrance", {0, 0, 0}, {last});
    trigger = &world.Engine().CreateObject("Enter Tube Trigger").AddComponent<Game::CollisionEvent>();
    machine = &world.Engine().CreateObject("Press").AddComponent<Machine>();
    platform::SceneObject& sleeping = world.Engine().CreateObject("Switched Off");
    // Switched off before the controller starts, so this machine should be left out of the line;
    // the pause test checks that it hears nothing.
    sleeping.SetActive(false);
    asleep = &sleeping.AddComponent<Machine>();

    platform::SceneObject& object = world.Engine().CreateObject("Tubes");
    // Adding a component to an inactive object holds back its start. The nodes, trigger and
    // upgrade settings are therefore in place by the time the object is switched on and the
    // controller first looks at them.
    object.SetActive(false);
    controller = &object.AddComponent<TubeController>();
    controller->SetNodes({entrance, last}, entrance);
    controller->SetTrigger(trigger);
    controller->SetUpgradeSettings(upgrades.get());
    object.SetActive(true);
    world.Step();
  }
  void Unlock() {
    // The level is stored before the event is raised, so a listener that looks it up during the
    // event already finds 1.
    GameData::SetUpgradeLevel("SmeltersUnlock", 1);
    upgrades->GetUpgradeListItem(UI::ListItems::UpgradeType::SmeltersUnlock).LevelIncreased().Raise();
  }
  platform::Collider& ColliderOf(Piece& piece) { return *piece.Object().GetComponent<platform::BoxCollider>(); }
  Game::PlayCounters& Counters() { return Game::PlayCounters::Of(world.Engine()); }

  std::unique_ptr<Settings::UI::Tabs::UpgradeSettings> upgrades;
  TubeNode* entrance = nullptr;
  TubeNode* last = nullptr;
  Game::CollisionEvent* trigger = nullptr;
  Machine* machine = nullptr;
  Machine* asleep = nullptr;
  TubeController* controller = nullptr;
};

TEST_F(TubeControllerTest, BeforeTheUnlockPiecesInTheTriggerWaitAndThoseStillThereEnterAtTheUnlock) {
  Build(false);
  EXPECT_FALSE(controller->IsEnabled());
  Piece& left = Ore(1);
  Piece& stays = Ore(1);
  Piece& retired = Ore(1);
  platform::SceneObject& box = world.Engine().CreateObject("Not Ore");
  auto& boxCollider = box.AddComponent<platform::BoxCollider>();

  // Five entries and one exit leave two pieces waiting: "left" goes out again, "stays" counts once
  // for its two entries, "retired" is still there, and the box carries no Piece.
  trigger->TriggerEnter.Raise(ColliderOf(left));
  trigger->TriggerEnter.Raise(ColliderOf(stays));
  trigger->TriggerEnter.Raise(ColliderOf(stays));  // a second collider of the same piece
  trigger->TriggerEnter.Raise(ColliderOf(retired));
  trigger->TriggerEnter.Raise(boxCollider);
  trigger->TriggerExit.Raise(ColliderOf(left));
  EXPECT_EQ(controller->PiecesInTrigger(), 2);
  EXPECT_EQ(entrance->CurrentPiecesAmount(), 0);
  // Retired after the count of 2 was taken and without leaving the trigger, so the unlock itself
  // has to pass it over.
  retired.Push();

  Unlock();
  EXPECT_TRUE(controller->IsEnabled());
  EXPECT_EQ(controller->PiecesInTrigger(), 0);
  EXPECT_TRUE(entrance->Holds(stays));
  EXPECT_FALSE(entrance->Holds(left));
  EXPECT_FALSE(entrance->Holds(retired)) << "one already on its way to the pool stays out";
  EXPECT_EQ(Counters().piecesToTubes, 1);

  // From now on every piece goes in as it enters, once however many colliders it has.
  Piece& next = Ore(1);
  // Raised twice in a row, yet the counter goes from 1 to 2 and not to 3.
  trigger->TriggerEnter.Raise(ColliderOf(next));
  trigger->TriggerEnter.Raise(ColliderOf(next));
  EXPECT_TRUE(entrance->Holds(next));
  EXPECT_EQ(Counters().piecesToTubes, 2);
  trigger->TriggerEnter.Raise(boxCollider);
  // No frame has run since the unlock, so "stays" and "next" are both still at the entrance; the
  // box added nothing.
  EXPECT_EQ(entrance->CurrentPiecesAmount(), 2);
}

TEST_F(TubeControllerTest, ASavedUnlockTakesPiecesFromTheStartButLeavesRareOreToTheBelt) {
  Build(true);
  EXPECT_TRUE(controller->IsEnabled());
  Piece& p = Ore(1);
  trigger->TriggerEnter.Raise(ColliderOf(p));
  EXPECT_TRUE(entrance->Holds(p));
  // The nodes are 1 unit apart and pieces travel at 6 units per second, so the trip takes about
  // 0.17 s.
  world.RunFor(0.3);
  EXPECT_TRUE(last->Holds(p));
  EXPECT_EQ(Counters().piecesToTubes, 1);

  // No smelter melts a rare ore: it stays on the belt, which sells it.
  Piece& rare = Ore(7);
  // A new node admits type 7 like any other, so it is the rare flag, set before the piece enters,
  // that this part tests.
  rare.SetRare(true);
  trigger->TriggerEnter.Raise(ColliderOf(rare));
  EXPECT_FALSE(entrance->Holds(rare));
  // A piece taken into the tubes turns kinematic; this one must stay a free body for the belt to
  // carry.
  EXPECT_FALSE(rare.Body()->IsKinematic());
  EXPECT_EQ(Counters().piecesToTubes, 1);
}

TEST_F(TubeControllerTest, AFullBufferPausesEveryActiveMachineAndAReleaseResumesThem) {
  Build(true);
  EXPECT_EQ(controller->SuspendableCount(), 3) << "the two nodes and the active machine";
  // Ten pieces end up held, but only the nine of type 1 count towards the buffer of ten, so the
  // line keeps running.
  for (int i = 0; i < 9; ++i) last->AddPiece(Ore(1, last->Position()));
  last->AddPiece(Ore(2, last->Position()));
  EXPECT_FALSE(controller->IsLineSuspended());
  EXPECT_EQ(machine->suspends, 0);
  EXPECT_GT(machine->resumes, 0) << "every change is passed on";

  // A piece on its way when the line pauses stands still with it.
  Piece& inFlight = Ore(1, {0, 30, 0});  // far up the tube: 31 units to go
  entrance->AddPiece(inFlight);
  // The tenth piece of type 1 fills the buffer, and the controller pauses the line within this
  // call, before a frame runs.
  last->AddPiece(Ore(1, last->Position()));
  EXPECT_TRUE(controller->IsLineSuspended());
  EXPECT_EQ(machine->suspends, 1);
  EXPECT_EQ(asleep->suspends + asleep->resumes, 0) << "inactive at start: not part of the line";
  // The slowdown takes about half a second, so after 0.6 s the multiplier has reached exactly 0.
  world.RunFor(0.6);
  EXPECT_FLOAT_EQ(entrance->SpeedMultiplier(), 0);
  // Paused time has been adding up since the buffer filled, so the next second is measured as a
  // difference.
  const double before = Counters().lineSuspendedSeconds;
  world.RunFor(1);
  EXPECT_NEAR(Counters().lineSuspendedSeconds - before, 1, 0.02);
  EXPECT_TRUE(entrance->Holds(inFlight));

  const int resumes = machine->resumes;
  // One of the ten counted pieces is let go; nine are left, which is below the limit and lifts the
  // pause.
  last->SetMaxAllowedPieces(1);
  EXPECT_FALSE(controller->IsLineSuspended());
  EXPECT_GT(machine->resumes, resumes);
  // The whole 31 units would take about 5.2 s at full speed, so 6 s covers what is left plus the
  // time to pick up speed again.
  world.RunFor(6);
  EXPECT_TRUE(last->Holds(inFlight));
  EXPECT_TRUE(controller->IsLineSuspended()) << "its arrival fills the buffer again";
  // Five of the ten go, so the line is running when the counter is read below and the reading must
  // not change at all.
  last->SetMaxAllowedPieces(5);
  EXPECT_FALSE(controller->IsLineSuspended());
  const double after = Counters().lineSuspendedSeconds;
  world.RunFor(0.5);
  EXPECT_DOUBLE_EQ(Counters().lineSuspendedSeconds, after) << "no time counted while running";
}

TEST_F(TubeControllerTest, TheSmelterTurningToAnotherTypeLiftsAPauseTheOldTypeCaused) {
  Build(true);
  for (int i = 0; i < 10; ++i) last->AddPiece(Ore(1, last->Position()));
  EXPECT_TRUE(controller->IsLineSuspended());
  // No piece leaves here. The ten of type 1 simply stop counting, the buffer holds none of type 2,
  // and the node's change event must reach the controller for the pause to lift.
  last->SetCurrentRequiredTypeID(2);
  EXPECT_FALSE(controller->IsLineSuspended());
}

TEST_F(TubeControllerTest, NodesAreLaidAtTheirDepthAndAMachineDestroyedLaterIsSkipped) {
  Build(true);
  // Build asks for z 0 at both nodes; the depth checked here is the one the controller gives them
  // when it starts.
  EXPECT_FLOAT_EQ(entrance->Position().z, TubeController::NodeDepth);
  EXPECT_FLOAT_EQ(last->Position().z, TubeController::NodeDepth);
  // The controller gathered this machine at its start, so the pause below runs over an entry whose
  // object is gone. The fixture's machine pointer must not be used after this step.
  world.Engine().Destroy(machine->Object());
  world.Step();
  for (int i = 0; i < 10; ++i) last->AddPiece(Ore(1, last->Position()));
  EXPECT_TRUE(controller->IsLineSuspended());
}

}  // namespace

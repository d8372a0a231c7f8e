#pragma once

#include "core/ISuspendable.h"
#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "runtime/CollisionEvent.h"
#include "transport/TubeNode.h"

#include <string_view>
#include <tuple>
#include <vector>

namespace platform {
class Collider;
class DataIssues;
}  // namespace platform
namespace Game::Pieces {
class Piece;
}
namespace Settings::UI::Tabs {
class UpgradeSettings;
}

namespace Game::Tube {

// Owns the tube graph: feeds the entrance node with the pieces that fall into the entrance
// trigger once the second screen is unlocked, and pauses the whole production line while any
// smelter's buffer is full.
//
// Before the unlock it keeps the pieces lying in the trigger, so those still there at the unlock
// go in at once.
class TubeController : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "TubeController";
  static constexpr float NodeDepth = -5;

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    using C = TubeController;
    return std::tuple{Field{"allNodes", &C::allNodes}, Field{"tubeEnter", &C::tubeEnter, FieldUse::Required},
                      Field{"enterTubeTrigger", &C::enterTubeTrigger, FieldUse::Required},
                      Field{"upgradeSettings", &C::upgradeSettings, FieldUse::Required}};
  }
  // The graph must be free of cycles (a piece would travel forever), and the entrance among its nodes.
  void Validate(platform::DataIssues& issues) const;

  // ---- Set-up in code (the scene sets the same fields from its file).
  void SetNodes(std::vector<TubeNode*> nodes, TubeNode* entrance);
  void SetTrigger(Game::CollisionEvent* trigger) { enterTubeTrigger = trigger; }
  void SetUpgradeSettings(const Settings::UI::Tabs::UpgradeSettings* settings) { upgradeSettings = settings; }

  bool IsEnabled() const { return isEnabled; }
  bool IsLineSuspended() const { return isSuspended; }
  int PiecesInTrigger() const { return static_cast<int>(piecesInTrigger.size()); }
  int SuspendableCount() const { return static_cast<int>(allSuspendableObjects.size()); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Collects every active pausable component of the scene (once), and lays the nodes at their depth.
  void Start() override;
  // Counts the time the line stands paused.
  void Update() override;

 private:
  // A pausable component, held by a handle so one destroyed later is skipped.
  struct Suspendable {
    platform::Handle<platform::Component> component;
    Game::ISuspendable* suspendable = nullptr;
  };

  void OnEnterTrigger(platform::Collider& other);
  void OnLeaveTrigger(platform::Collider& other);
  void OnUnlocked();
  void OnBufferStateChange();
  void Enter(Game::Pieces::Piece& piece);
  void Unsubscribe();

  // Designer fields.
  std::vector<platform::Handle<TubeNode>> allNodes;
  platform::Handle<TubeNode> tubeEnter;
  platform::Handle<Game::CollisionEvent> enterTubeTrigger;
  const Settings::UI::Tabs::UpgradeSettings* upgradeSettings = nullptr;

  // Run-time state.
  std::vector<Suspendable> allSuspendableObjects;
  std::vector<platform::Handle<Game::Pieces::Piece>> piecesInTrigger;  // flat: a handful at most
  bool isEnabled = false;
  bool isSuspended = false;
  bool started = false;

  platform::Event<platform::Collider&>* enterEvent = nullptr;
  platform::Event<platform::Collider&>* exitEvent = nullptr;
  platform::Event<>* unlockEvent = nullptr;
  platform::EventToken enterToken;
  platform::EventToken exitToken;
  platform::EventToken unlockToken;
  struct NodeSubscription {
    platform::Handle<TubeNode> node;
    platform::EventToken token;
  };
  std::vector<NodeSubscription> nodeTokens;
};

}  // namespace Game::Tube

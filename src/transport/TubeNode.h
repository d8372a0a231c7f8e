#pragma once

#include "audio/SoundType.h"
#include "core/ISuspendable.h"
#include "pieces/PieceHolder.h"
#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "runtime/Reference.h"
#include "transport/Gauge.h"
#include "transport/TubeSettings.h"

#include <cstddef>
#include <string_view>
#include <tuple>
#include <vector>

namespace platform {
class DataIssues;
}
namespace Game::Pieces {
class Piece;
}

namespace Game::Tube {

// One joint of the tube graph. It holds the pieces that reach it and sends each on, at the tube
// speed, to a next node that admits its type; a piece counts as the sender's until it arrives. A
// last node (no next nodes) is a smelter's buffer: it keeps its pieces and drops as many of the
// required type as the smelter asks for.
//
// Pieces in the tubes are moved by code (kinematic). One retired by anyone else while held is
// forgotten at once, so the node never counts or moves a piece that went back to the pool.
class TubeNode : public platform::Component, public Game::ISuspendable, public Game::Pieces::PieceHolder {
 public:
  static constexpr std::string_view TypeName = "TubeNode";
  static constexpr float ReleaseSpacing = 0.025f;  // between the drops of one release
  static constexpr float SuspendRampTime = 0.5f;
  static constexpr float ResumeRampTime = 0.3f;
  static constexpr float SoundFadeInTime = 0.15f;
  static constexpr float SoundFadeOutTime = 0.25f;
  static constexpr float SoundTail = 0.5f;  // the fall sound outlasts the last drop by this much

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    using platform::Range;
    using C = TubeNode;
    return std::tuple{Field{"nextNodes", &C::nextNodes},
                      Field{"gauge", &C::gauge},
                      Field{"tubeSettings", &C::tubeSettings, FieldUse::Required},
                      Field{"soundType", &C::soundType},
                      Field{"allowedPieceTypeIDs", &C::allowedPieceTypeIDs, Range::AtLeast(0)},
                      Field{"isRestrictedByType", &C::isRestrictedByType}};
  }
  // A node may not lead to itself: a piece would circle in one frame forever.
  void Validate(platform::DataIssues& issues) const;

  // Raised whenever the pieces the node holds change.
  platform::Event<> BufferStateChange;

  // A piece arrives (from the entrance or the previous node). One already held, retiring or out
  // of play is ignored.
  void AddPiece(Game::Pieces::Piece& piece);
  // Appending makes the node restricted; removing the last allowed type opens it to every type.
  void AddAllowedPieceTypeID(int id);
  void RemoveAllowedPieceTypeID(int id);
  bool IsRestrictedByType() const { return isRestrictedByType; }
  void SetIsRestrictedByType(bool value) { isRestrictedByType = value; }
  bool Admits(int typeID) const;  // unrestricted, or the type is allowed
  int CurrentRequiredTypeID() const { return currentRequiredTypeID; }
  // A change on a last node raises BufferStateChange: which pieces count toward full changed.
  void SetCurrentRequiredTypeID(int id);
  // How many more pieces a last node may drop; writing runs the release.
  void SetMaxAllowedPieces(int value);
  int MaxAllowedPieces() const { return maxAllowedPieces; }
  int CurrentPiecesAmount() const { return currentPiecesAmount; }
  int CountOfType(int typeID) const;
  bool Holds(const Game::Pieces::Piece& piece) const;
  bool IsLast() const { return nextNodes.empty(); }
  // A last node holding at least BufferSize pieces of the required type; other types do not count.
  bool IsBufferFull() const;
  platform::Vector3 Position() const;
  const std::vector<platform::Handle<TubeNode>>& NextNodes() const { return nextNodes; }
  float SpeedMultiplier() const { return speedMultiplier.Value(); }

  // ---- Set-up in code (the scene sets the same fields from its file).
  void SetNextNodes(std::vector<TubeNode*> nodes);
  void SetSettings(const TubeSettings* settings) { tubeSettings = settings; }
  void SetGauge(Game::Gauge* value) { gauge = value; }
  void SetSoundType(Game::Audio::SoundType value) { soundType = value; }

  // The tubes' back-pressure: ramp the pace of the pieces this node sends to 0 over 0.5 s, or back
  // to 1 over 0.3 s, from wherever it is. Repeats restart the ramp.
  void Suspend() override;
  void Resume() override;

  void Awake() override;
  void Start() override;
  // Takes its pieces back on: those that were on their way continue from where they stopped.
  void OnEnable() override;
  // Stops the moves of its pieces, which run on the shared host and would outlive the node.
  void OnDisable() override;

 private:
  struct HeldPiece {
    platform::Handle<Game::Pieces::Piece> piece;
    platform::Handle<TubeNode> next;  // set while it travels there
    platform::RoutineHandle move;
  };
  // Pieces of one ore type, in arrival order.
  struct TypeList {
    int typeID = 0;
    std::vector<HeldPiece> pieces;
  };

  const TubeSettings& Settings() const;
  TypeList* FindList(int typeID);
  const TypeList* FindList(int typeID) const;
  HeldPiece* Find(const Game::Pieces::Piece& piece);
  void Hold(Game::Pieces::Piece& piece);
  // Lets the piece go: count, list and gauge; stops its move when it still runs. False when not held.
  bool Forget(const Game::Pieces::Piece& piece);
  void RemoveAt(std::size_t type, std::size_t index);
  void Prune();
  void UpdateGauge();
  void Release();
  void ChooseNextAndSend(Game::Pieces::Piece& piece);
  void Send(Game::Pieces::Piece& piece, TubeNode& next);
  void OnArrived(Game::Pieces::Piece& piece);
  void OnHeldPieceRetired(Game::Pieces::Piece& piece) override;
  void PlayReleaseSound(int released);
  void RampMultiplier(float target, float time);
  platform::Routine DropAfter(platform::Handle<Game::Pieces::Piece> piece, float delay);
  platform::Routine StopSoundAfter(float delay);

  // Designer fields.
  std::vector<platform::Handle<TubeNode>> nextNodes;
  platform::Handle<Game::Gauge> gauge;
  const TubeSettings* tubeSettings = nullptr;
  Game::Audio::SoundType soundType = Game::Audio::SoundType::OreFallToSmelters1;
  std::vector<int> allowedPieceTypeIDs;
  bool isRestrictedByType = false;

  // Run-time state. The type lists [0, liveTypes) are in order of their first piece; emptied
  // lists wait behind them with their room kept, so steady play allocates nothing.
  std::vector<TypeList> piecesInNode;
  std::size_t liveTypes = 0;
  std::vector<TubeNode*> candidates;
  int currentPiecesAmount = 0;
  int maxAllowedPieces = 0;
  int currentRequiredTypeID = 0;
  int defaultLayer = -1;
  Utilities::Reference<float> speedMultiplier{1.0f};
  platform::RoutineHandle changeSpeedMultiplierRoutine;
  platform::RoutineHandle stopSoundDelayedRoutine;
};

}  // namespace Game::Tube

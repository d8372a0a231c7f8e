#pragma once

#include "audio/SoundType.h"
#include "core/ISuspendable.h"
#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "runtime/Reference.h"
#include "transport/Gauge.h"
#include "transport/TubeSettings.h"

#include <string_view>
#include <tuple>
#include <vector>

namespace Game::Pieces {
class Piece;
}

namespace Game::Tube {

// One joint of the tube graph. It holds the pieces that reach it and sends each on to a next node
// that admits its type; a last node (no next nodes) keeps them as a smelter's buffer and drops as
// many of the required type as the smelter asks for.
class TubeNode : public platform::Component, public Game::ISuspendable {
 public:
  static constexpr std::string_view TypeName = "TubeNode";

  static auto Fields() {
    using platform::Field;
    using C = TubeNode;
    return std::tuple{Field{"nextNodes", &C::nextNodes},
                      Field{"gauge", &C::gauge},
                      Field{"tubeSettings", &C::tubeSettings},
                      Field{"soundType", &C::soundType},
                      Field{"allowedPieceTypeIDs", &C::allowedPieceTypeIDs},
                      Field{"isRestrictedByType", &C::isRestrictedByType}};
  }

  platform::Event<> BufferStateChange;

  void AddPiece(Game::Pieces::Piece& piece);
  void AddAllowedPieceTypeID(int id);
  void RemoveAllowedPieceTypeID(int id);
  bool IsRestrictedByType() const;
  void SetIsRestrictedByType(bool value);
  bool Admits(int typeID) const;  // unrestricted, or the type is allowed
  int CurrentRequiredTypeID() const;
  void SetCurrentRequiredTypeID(int id);
  void SetMaxAllowedPieces(int value);  // writing runs the release
  int MaxAllowedPieces() const;
  int CurrentPiecesAmount() const;
  bool Holds(const Game::Pieces::Piece& piece) const;
  bool IsLast() const;
  bool IsBufferFull() const;
  platform::Vector3 Position() const;
  const std::vector<platform::Handle<TubeNode>>& NextNodes() const;
  // Set-up in code (the scene sets the same fields from its file).
  void SetNextNodes(std::vector<TubeNode*> nodes);
  void SetSettings(const TubeSettings* settings);

  void Suspend() override;
  void Resume() override;

 private:
  std::vector<platform::Handle<TubeNode>> nextNodes;
  platform::Handle<Game::Gauge> gauge;
  const TubeSettings* tubeSettings = nullptr;
  Game::Audio::SoundType soundType = Game::Audio::SoundType::OreFallToSmelters1;
  std::vector<int> allowedPieceTypeIDs;
  bool isRestrictedByType = false;

  int currentPiecesAmount = 0;
  int maxAllowedPieces = 0;
  int currentRequiredTypeID = 0;
  Utilities::Reference<float> speedMultiplier{1.0f};
};

}  // namespace Game::Tube

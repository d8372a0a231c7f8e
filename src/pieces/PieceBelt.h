#pragma once

#include "platform/Component.h"

#include <string_view>

namespace Game::Pieces {

class Piece;

// The belt the spawner hands its smallest pieces to, as the spawner sees it. The conveyor
// implements it; defining it here keeps the pieces free of the transport that carries them.
class PieceBelt : public platform::Component {
 public:
  // Named after its one implementation, for designer-data messages about the spawner's field.
  static constexpr std::string_view TypeName = "Conveyor";

  // A smallest piece landed on a piece already riding the belt. Null is ignored.
  virtual void OnSmallestPieceTouchedConveyorPiece(Piece* piece) = 0;
};

}  // namespace Game::Pieces

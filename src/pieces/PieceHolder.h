#pragma once

namespace Game::Pieces {

class Piece;

// Whatever carries a piece outside physics (a tube node) and must let go when the piece is
// retired by anyone else. A piece has at most one holder; setting it costs no heap, unlike an
// event subscription made and dropped for every piece that passes.
class PieceHolder {
 public:
  virtual void OnHeldPieceRetired(Piece& piece) = 0;

 protected:
  ~PieceHolder() = default;
};

}  // namespace Game::Pieces

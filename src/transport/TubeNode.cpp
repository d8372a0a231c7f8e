#include "transport/TubeNode.h"

#include "pieces/Piece.h"
#include "platform/SceneObject.h"

#include <algorithm>

namespace Game::Tube {

void TubeNode::AddPiece(Game::Pieces::Piece&) {}
void TubeNode::AddAllowedPieceTypeID(int id) {
  allowedPieceTypeIDs.push_back(id);
  isRestrictedByType = true;
}
void TubeNode::RemoveAllowedPieceTypeID(int id) {
  if (auto it = std::find(allowedPieceTypeIDs.begin(), allowedPieceTypeIDs.end(), id); it != allowedPieceTypeIDs.end())
    allowedPieceTypeIDs.erase(it);
  isRestrictedByType = !allowedPieceTypeIDs.empty();
}
bool TubeNode::IsRestrictedByType() const { return isRestrictedByType; }
void TubeNode::SetIsRestrictedByType(bool value) { isRestrictedByType = value; }
bool TubeNode::Admits(int typeID) const {
  return !isRestrictedByType ||
         std::find(allowedPieceTypeIDs.begin(), allowedPieceTypeIDs.end(), typeID) != allowedPieceTypeIDs.end();
}
int TubeNode::CurrentRequiredTypeID() const { return currentRequiredTypeID; }
void TubeNode::SetCurrentRequiredTypeID(int id) { currentRequiredTypeID = id; }
void TubeNode::SetMaxAllowedPieces(int value) { maxAllowedPieces = value; }
int TubeNode::MaxAllowedPieces() const { return maxAllowedPieces; }
int TubeNode::CurrentPiecesAmount() const { return currentPiecesAmount; }
bool TubeNode::Holds(const Game::Pieces::Piece&) const { return false; }
bool TubeNode::IsLast() const { return nextNodes.empty(); }
bool TubeNode::IsBufferFull() const { return false; }
platform::Vector3 TubeNode::Position() const { return Object().GetTransform().Position(); }
const std::vector<platform::Handle<TubeNode>>& TubeNode::NextNodes() const { return nextNodes; }
void TubeNode::SetNextNodes(std::vector<TubeNode*> nodes) {
  nextNodes.clear();
  for (TubeNode* n : nodes) nextNodes.emplace_back(n);
}
void TubeNode::SetSettings(const TubeSettings* settings) { tubeSettings = settings; }
void TubeNode::Suspend() {}
void TubeNode::Resume() {}

}  // namespace Game::Tube

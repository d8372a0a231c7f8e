/*
 * Computes a mask's world rectangle and the span of sorting positions it affects. ResolveRange
 * turns layer names into indices, and Covers tests a position against them. The mask is registered
 * with its engine's RenderWorld while enabled.
 */
#include "platform/render/SpriteMask.h"

#include "platform/SceneObject.h"
#include "platform/render/RenderWorld.h"

#include <cmath>

namespace platform {

Rect SpriteMask::WorldRect() const {
  const Transform& t = Object().GetTransform();
  const Vector3 p = t.Position();
  const Vector3 s = t.LossyScale();
  // A negative scale mirrors the mask, so abs keeps the size from going negative.
  return Rect::FromCenter({p.x, p.y}, {std::abs(size.x * s.x), std::abs(size.y * s.y)});
}

void SpriteMask::SetRange(std::string backLayer, int back, std::string frontLayer, int front) {
  backSortingLayer = std::move(backLayer);
  backOrder = back;
  frontSortingLayer = std::move(frontLayer);
  frontOrder = front;
}

SpriteMask::Range SpriteMask::ResolveRange(const SortingLayers& layers) const {
  if (!customRange) return {};
  const int back = layers.IndexOf(backSortingLayer);
  const int front = layers.IndexOf(frontSortingLayer);
  // No index is both at least 1 and at most 0, so Covers rejects everything.
  if (back < 0 || front < 0) return {false, 1, 0, 0, 0};  // an empty range
  return {false, back, backOrder, front, frontOrder};
}

bool SpriteMask::Range::Covers(int layerIndex, int order) const {
  if (all) return true;
  // Orders matter only on the boundary layers: from layer 1, order 5, layer 2 passes at order 0.
  const bool afterBack = layerIndex > backLayer || (layerIndex == backLayer && order >= backOrder);
  const bool beforeFront = layerIndex < frontLayer || (layerIndex == frontLayer && order <= frontOrder);
  return afterBack && beforeFront;
}

void SpriteMask::OnEnable() { RenderWorld::Of(GetEngine()).Add(*this); }
void SpriteMask::OnDisable() { RenderWorld::Of(GetEngine()).Remove(*this); }

}  // namespace platform

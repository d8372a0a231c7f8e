/*
 * Keeps a drawable registered with the RenderWorld while enabled, resolves its sorting layer name
 * to an index, and computes world bounds. The index is cached against the version of the layer
 * list, so the name is looked up again only after that version changes or the cached one is reset
 * to 0.
 */
#include "platform/render/Drawable.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/render/RenderWorld.h"

namespace platform {

void Drawable::SetSortingLayer(std::string name) {
  sortingLayer = std::move(name);
  layersVersion = 0;
  // A new name may earn its own warning.
  warnedLayer = false;
}

void Drawable::OnEnable() {
  layersVersion = 0;  // fields may have been written directly while it was off
  RenderWorld::Of(GetEngine()).Add(*this);
}

void Drawable::OnDisable() { RenderWorld::Of(GetEngine()).Remove(*this); }

int Drawable::SortingLayerIndex(const SortingLayers& layers) const {
  if (layersVersion == layers.Version()) return layerIndex;
  const int index = layers.IndexOf(sortingLayer);
  if (index < 0 && !warnedLayer) {
    Log::Warning("{} on \"{}\": unknown sorting layer \"{}\"; drawn on \"{}\".", Type().name, Object().Name(),
                 sortingLayer, layers.Names().front());
    warnedLayer = true;
  }
  layerIndex = index < 0 ? 0 : index;
  layersVersion = layers.Version();
  return layerIndex;
}

Rect Drawable::BoundsOf(const Rect& local) const {
  const WorldPose pose = WorldPose::Of(Object().GetTransform());
  const Vector3 corners[4] = {{local.xMin, local.yMin, 0},
                              {local.xMax, local.yMin, 0},
                              {local.xMax, local.yMax, 0},
                              {local.xMin, local.yMax, 0}};
  // Starting from a real corner, not from zero, keeps the world origin out of the result.
  const Vector3 first = pose.Apply(corners[0]);
  Rect r{first.x, first.y, first.x, first.y};
  for (int i = 1; i < 4; ++i) {
    const Vector3 p = pose.Apply(corners[i]);
    r = r.Encapsulate({p.x, p.y});
  }
  return r;
}

}  // namespace platform

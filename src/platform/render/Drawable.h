#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/render/Rect.h"
#include "platform/render/WorldPose.h"

#include <cstdint>
#include <string>
#include <tuple>

namespace platform {

class DrawContext;
class SortingLayers;

// Base of everything the renderer draws. Draw order: sorting layer, then order in layer, then
// depth (world z; farther first, the camera looking towards +z); ties keep the order in which
// the drawables were enabled. A drawable that is visible inside masks shows only within the
// live masks whose range covers its layer and order, and not at all without one.
class Drawable : public Component {
 public:
  const std::string& SortingLayer() const { return sortingLayer; }
  void SetSortingLayer(std::string name);
  int OrderInLayer() const { return orderInLayer; }
  void SetOrderInLayer(int order) { orderInLayer = order; }
  bool VisibleInsideMask() const { return visibleInsideMask; }
  void SetVisibleInsideMask(bool inside) { visibleInsideMask = inside; }

  // The world rectangle covered now (the picture's corners as transformed).
  virtual Rect WorldBounds() const = 0;

  void OnEnable() override;
  void OnDisable() override;

  // ---- renderer side ----
  // Adds this drawable's triangles to the frame.
  virtual void Draw(DrawContext& context, const WorldPose& pose) = 0;
  // The index of the sorting layer; an unknown name is warned about once and sorts as layer 0.
  int SortingLayerIndex(const SortingLayers& layers) const;
  std::uint64_t Serial() const { return serial; }

 protected:
  // The designer fields every drawable shares; a drawable's Fields() starts with these.
  static auto DrawableFields() {
    return std::tuple{Field{"sortingLayer", &Drawable::sortingLayer}, Field{"orderInLayer", &Drawable::orderInLayer},
                      Field{"visibleInsideMask", &Drawable::visibleInsideMask}};
  }
  // The world rectangle around a local rectangle placed by this object's transform.
  Rect BoundsOf(const Rect& local) const;

 private:
  friend class RenderWorld;

  std::string sortingLayer = "Default";
  int orderInLayer = 0;
  bool visibleInsideMask = false;

  std::uint32_t registryIndex = 0;  // 1-based slot in the render world; 0 while not live
  std::uint64_t serial = 0;
  mutable int layerIndex = 0;
  mutable std::uint32_t layersVersion = 0;  // 0: look the layer up again
  mutable bool warnedLayer = false;
};

}  // namespace platform

#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/render/Rect.h"

#include <string>
#include <string_view>
#include <tuple>

namespace platform {

class SortingLayers;

// An axis-aligned clip rectangle: `size` world units (times the object's scale; rotation is not
// used) centred on its object. Drawables that are visible inside masks show only within the
// masks that cover them: every mask, or with a custom range only those whose range holds the
// drawable's (layer, order), from (backSortingLayer, backOrder) to (frontSortingLayer,
// frontOrder), both ends included.
class SpriteMask : public Component {
 public:
  static constexpr std::string_view TypeName = "SpriteMask";
  static auto Fields() {
    return std::tuple{
        Field{"size", &SpriteMask::size, platform::Range::AtLeast(0)}, Field{"customRange", &SpriteMask::customRange},
        Field{"frontSortingLayer", &SpriteMask::frontSortingLayer},    Field{"frontOrder", &SpriteMask::frontOrder},
        Field{"backSortingLayer", &SpriteMask::backSortingLayer},      Field{"backOrder", &SpriteMask::backOrder}};
  }

  Vector2 Size() const { return size; }
  void SetSize(Vector2 s) { size = s; }
  Rect WorldRect() const;

  bool CustomRange() const { return customRange; }
  void SetCustomRange(bool on) { customRange = on; }
  void SetRange(std::string backLayer, int back, std::string frontLayer, int front);

  // The range with its layer names looked up; unknown layer names cover nothing.
  struct Range {
    bool all = true;
    int backLayer = 0, backOrder = 0, frontLayer = 0, frontOrder = 0;
    bool Covers(int layerIndex, int order) const;
  };
  Range ResolveRange(const SortingLayers& layers) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  Vector2 size{1, 1};
  bool customRange = false;
  std::string frontSortingLayer = "Default";
  int frontOrder = 0;
  std::string backSortingLayer = "Default";
  int backOrder = 0;
};

}  // namespace platform

#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/render/Rect.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>

namespace platform::ui {

class CanvasScaler;
class UiSystem;

// The root of an interface tree, drawn over the world as a screen overlay. Its rectangle covers
// the content area: screen size / scale factor canvas units (the scale factor comes from a
// CanvasScaler on the same object, else 1), with its pivot in the middle; its transform is held
// at the screen's centre at that scale, so the world units of everything below are screen points.
// Canvases draw in increasing sort order (ties: the order they were enabled); one nested in
// another is part of the outer one's tree.
class Canvas final : public Component {
 public:
  static constexpr std::string_view TypeName = "Canvas";
  static auto Fields() {
    return std::tuple{Field{"sortOrder", &Canvas::sortOrder},
                      Field{"referencePixelsPerUnit", &Canvas::referencePixelsPerUnit, Range::Positive()}};
  }

  int SortOrder() const { return sortOrder; }
  void SetSortOrder(int value) { sortOrder = value; }
  // Canvas units per world unit of a sprite, for native sizes of pictures.
  float ReferencePixelsPerUnit() const { return referencePixelsPerUnit; }

  float ScaleFactor() const;   // screen points per canvas unit
  Vector2 Size() const;        // canvas units
  Vector2 ScreenSize() const;  // screen points: Size() times ScaleFactor()
  Rect LocalRect() const;      // its rectangle in its own units, centred on the pivot
  // No enabled canvas above it: it covers the screen (a nested one is part of the outer tree).
  bool IsRootCanvas() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiSystem;
  // Puts the transform at the screen's centre and scales it (called before each layout).
  void Drive();
  // The scaler on its object, looked up again only when the object's components changed: the
  // scale factor is asked for by every text and row many times a frame.
  const CanvasScaler* Scaler() const;
  UiSystem& System() const;

  int sortOrder = 0;
  float referencePixelsPerUnit = 100;
  std::uint64_t serial = 0;  // enable order, for ties of sort order
  bool layoutDirty = true;   // its tree waits for a layout
  float laidOutScale = -1;   // the scale factor of its last layout
  mutable Handle<const CanvasScaler> scaler;
  mutable std::size_t scalerComponents = 0;       // the object's component count when it was looked up
  mutable const Component* scalerLast = nullptr;  // and its last component
  mutable UiSystem* system = nullptr;
};

}  // namespace platform::ui

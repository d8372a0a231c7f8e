#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Math.h"
#include "platform/render/Rect.h"

#include <string_view>
#include <tuple>

namespace platform::ui {

class Canvas;
class CanvasGroup;
class Graphic;
class LayoutGroup;
class RectMask;
class Selectable;
class UiSystem;

enum class Axis { Horizontal = 0, Vertical = 1 };

// The rectangle of an interface object, placed in its parent's rectangle (all in canvas units):
// the anchors mark two points of the parent rectangle as fractions of it (equal anchors: a
// point; apart: the rectangle stretches with the parent); sizeDelta is the size beyond the
// anchors' span; the pivot is the point of this rectangle (as fractions of it) that sits at
// anchoredPosition from the anchors' reference point.
//
// The object's Transform stays the truth of where it is: its local position is the pivot's
// place in the parent's units, so moving the transform (interpolation, SetPosition) moves the
// rectangle, and anchoredPosition follows. Screen-overlay canvases make world units screen
// points, so a transform's world position is a screen position. When the parent's rectangle
// changes the object keeps its anchoredPosition (the local position shifts), at once for changes
// made through a RectTransform and at the next layout for a new screen size.
class RectTransform final : public Component {
 public:
  static constexpr std::string_view TypeName = "RectTransform";
  static auto Fields() {
    return std::tuple{Field{"anchorMin", &RectTransform::anchorMin}, Field{"anchorMax", &RectTransform::anchorMax},
                      Field{"pivot", &RectTransform::pivot},
                      Field{"anchoredPosition", &RectTransform::anchoredPosition},
                      Field{"sizeDelta", &RectTransform::sizeDelta}};
  }

  // The object's RectTransform, or null; costs a pointer comparison per component.
  static RectTransform* Of(const SceneObject& object);
  // The object's RectTransform, added when it has none.
  static RectTransform& Require(SceneObject& object);

  Vector2 AnchorMin() const { return anchorMin; }
  Vector2 AnchorMax() const { return anchorMax; }
  Vector2 Pivot() const { return pivot; }
  Vector2 SizeDelta() const { return sizeDelta; }
  void SetAnchorMin(Vector2 value);  // these keep anchoredPosition
  void SetAnchorMax(Vector2 value);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 value);
  void SetSizeDelta(Vector2 value);
  Vector2 AnchoredPosition() const;
  void SetAnchoredPosition(Vector2 value);
  // The lower-left and upper-right corners relative to the anchors (what "left", "bottom",
  // "right", "top" insets are, the latter two negated).
  Vector2 OffsetMin() const;
  Vector2 OffsetMax() const;
  void SetOffsetMin(Vector2 value);
  void SetOffsetMax(Vector2 value);
  // Makes the rectangle `size` long on one axis, whatever the anchors' span.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // In its own units, relative to the pivot.
  Rect GetRect() const;
  Vector2 Size() const { return GetRect().Size(); }
  // Screen points (the world of an overlay canvas): lower-left, upper-left, upper-right,
  // lower-right, as the transform places them now.
  void GetWorldCorners(Vector2 (&corners)[4]) const;
  Rect WorldRect() const;  // the bounds of the corners
  // The rectangle in the units of its root canvas, relative to the canvas's lower-left corner.
  Rect CanvasRect() const;
  // A screen point in this rectangle's units (relative to the pivot); false when the transform
  // squashes the rectangle to nothing.
  bool ScreenToLocal(Vector2 screen, Vector2& local) const;
  bool ContainsScreenPoint(Vector2 screen) const;

  RectTransform* ParentRect() const;
  Canvas* RootCanvas() const;  // the canvas at the top of the tree, if any

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Canvas;
  friend class CanvasGroup;
  friend class Graphic;
  friend class LayoutGroup;
  friend class RectMask;
  friend class Selectable;
  friend class UiSystem;

  // The parent's rectangle in the parent's units (empty when the parent has none).
  Rect ParentRectNow() const;
  Rect RectIn(const Rect& parent) const;
  Vector2 AnchorReference(const Rect& parent) const;
  // Keeps anchoredPosition across a change of the parent's rectangle; a new parent takes the
  // local position as it is.
  void Sync(const Rect& parent);
  void SyncChildren();
  void PlaceAt(Vector2 anchored, const Rect& parent);
  template <typename F>
  void KeepingPosition(F change);
  // A new size, anchors or pivot: its canvas is laid out again.
  void Resized();
  UiSystem& System() const;

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;  // as designed, then kept current with each layout
  Vector2 sizeDelta{100, 100};

  bool synced = false;  // placed since Awake or by a setter
  const SceneObject* syncedParent = nullptr;
  Vector2 syncedReference;
  mutable UiSystem* system = nullptr;

  // The interface parts on this object, registered while enabled (one of each kind).
  Canvas* canvas = nullptr;
  Graphic* graphic = nullptr;
  CanvasGroup* group = nullptr;
  RectMask* mask = nullptr;
  LayoutGroup* layout = nullptr;
  Selectable* selectable = nullptr;
};

}  // namespace platform::ui

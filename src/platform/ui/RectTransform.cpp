#include "platform/ui/RectTransform.h"

#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <tuple>

namespace platform::ui {

namespace {

Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

}  // namespace

RectTransform* RectTransform::Of(const SceneObject& object) {
  const ComponentType* type = &ComponentTypeOf<RectTransform>();
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    Component& c = object.ComponentAt(i);
    if (&c.Type() == type) return static_cast<RectTransform*>(&c);
  }
  return nullptr;
}

RectTransform& RectTransform::Require(SceneObject& object) {
  if (RectTransform* r = Of(object)) return *r;
  return object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::ParentRect() const {
  const SceneObject* parent = Object().Parent();
  return parent ? Of(*parent) : nullptr;
}

Canvas* RectTransform::RootCanvas() const {
  Canvas* found = nullptr;
  for (const SceneObject* o = &Object(); o; o = o->Parent())
    if (const RectTransform* r = Of(*o)) {
      if (r->canvas) found = r->canvas;
    } else if (Canvas* c = o->GetComponent<Canvas>()) {
      found = c;
    }
  if (!found)
    if (Canvas* c = GetComponent<Canvas>()) found = c;
  return found;
}

Rect RectTransform::ParentRectNow() const {
  const RectTransform* parent = ParentRect();
  return parent ? parent->GetRect() : Rect{};
}

Rect RectTransform::RectIn(const Rect& parent) const {
  const Vector2 lo{parent.xMin, parent.yMin};
  const Vector2 span = parent.Size();
  const Vector2 a0 = lo + Mul(anchorMin, span);
  const Vector2 a1 = lo + Mul(anchorMax, span);
  const Vector2 size = a1 - a0 + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, (1 - pivot.x) * size.x, (1 - pivot.y) * size.y};
}

Vector2 RectTransform::AnchorReference(const Rect& parent) const {
  const Vector2 lo{parent.xMin, parent.yMin};
  const Vector2 span = parent.Size();
  return Lerp(lo + Mul(anchorMin, span), lo + Mul(anchorMax, span), pivot);
}

Rect RectTransform::GetRect() const {
  // A canvas at the top of its tree covers the screen whatever its own fields say.
  if (!ParentRect()) {
    if (const Canvas* c = canvas ? canvas : GetComponent<Canvas>()) return c->LocalRect();
  }
  return RectIn(ParentRectNow());
}

UiSystem& RectTransform::System() const {
  if (!system) system = &UiSystem::Of(GetEngine());
  return *system;
}

void RectTransform::Resized() { System().MarkLayoutDirty(Object()); }

void RectTransform::PlaceAt(Vector2 anchored, const Rect& parent) {
  const Vector2 reference = AnchorReference(parent);
  Transform& t = Object().GetTransform();
  const Vector3 local = t.LocalPosition();
  t.SetLocalPosition({anchored.x + reference.x, anchored.y + reference.y, local.z});
  anchoredPosition = anchored;
  synced = true;
  syncedParent = Object().Parent();
  syncedReference = reference;
}

void RectTransform::Awake() {
  // Placed before it woke (a pooled copy positioned while inactive): that placement stands.
  if (!synced) PlaceAt(anchoredPosition, ParentRectNow());
}

void RectTransform::OnEnable() {
  // Layout passes over hidden objects, so one shown again catches up with its parent's rectangle
  // here, as the next layout would have; only a row it stands in needs laying out again.
  if (synced) Sync(ParentRectNow());
  if (RectTransform* parent = ParentRect(); parent && parent->layout) System().MarkRowDirty(*parent);
}

void RectTransform::OnDisable() {
  if (RectTransform* parent = ParentRect(); parent && parent->layout) System().MarkRowDirty(*parent);
}

Vector2 RectTransform::AnchoredPosition() const {
  // Not placed yet (a copy whose components are still waking): where Awake will put it.
  if (!synced) return anchoredPosition;
  const Vector3 local = Object().GetTransform().LocalPosition();
  const Vector2 reference = syncedParent == Object().Parent() ? syncedReference : AnchorReference(ParentRectNow());
  return {local.x - reference.x, local.y - reference.y};
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
  const bool moved = !synced || value != AnchoredPosition();
  PlaceAt(value, ParentRectNow());
  // A row's own layout puts its children back where it wants them, so it must run again.
  if (moved) {
    if (RectTransform* parent = ParentRect(); parent && parent->layout)
      System().MarkRowDirty(*parent);
    else
      System().NoteChange();
  }
}

void RectTransform::Sync(const Rect& parent) {
  if (!synced) return;  // Awake places it
  const Vector2 reference = AnchorReference(parent);
  Transform& t = Object().GetTransform();
  Vector3 local = t.LocalPosition();
  if (syncedParent != Object().Parent()) {
    syncedParent = Object().Parent();
  } else if (reference != syncedReference) {
    local.x += reference.x - syncedReference.x;
    local.y += reference.y - syncedReference.y;
    t.SetLocalPosition(local);
  }
  syncedReference = reference;
  anchoredPosition = {local.x - reference.x, local.y - reference.y};
}

void RectTransform::SyncChildren() {
  const Rect own = GetRect();
  const SceneObject& o = Object();
  for (std::size_t i = 0; i < o.ChildCount(); ++i)
    if (RectTransform* child = Of(o.Child(i))) {
      child->Sync(own);
      child->SyncChildren();
    }
}

template <typename F>
void RectTransform::KeepingPosition(F change) {
  const Vector2 anchored = AnchoredPosition();
  const auto before = std::tuple{anchorMin, anchorMax, pivot, sizeDelta};
  change();
  PlaceAt(anchored, ParentRectNow());
  SyncChildren();
  if (before != std::tuple{anchorMin, anchorMax, pivot, sizeDelta}) Resized();
}

void RectTransform::SetAnchorMin(Vector2 value) {
  KeepingPosition([&] { anchorMin = value; });
}
void RectTransform::SetAnchorMax(Vector2 value) {
  KeepingPosition([&] { anchorMax = value; });
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  KeepingPosition([&] {
    anchorMin = min;
    anchorMax = max;
  });
}
void RectTransform::SetPivot(Vector2 value) {
  KeepingPosition([&] { pivot = value; });
}
void RectTransform::SetSizeDelta(Vector2 value) {
  if (value == sizeDelta) return;
  KeepingPosition([&] { sizeDelta = value; });
}

Vector2 RectTransform::OffsetMin() const { return AnchoredPosition() - Mul(sizeDelta, pivot); }
Vector2 RectTransform::OffsetMax() const {
  return AnchoredPosition() + Mul(sizeDelta, Vector2{1 - pivot.x, 1 - pivot.y});
}

void RectTransform::SetOffsetMin(Vector2 value) {
  const Vector2 anchored = AnchoredPosition();
  const Vector2 offset = value - (anchored - Mul(sizeDelta, pivot));
  sizeDelta = sizeDelta - offset;
  PlaceAt(anchored + Mul(offset, Vector2{1 - pivot.x, 1 - pivot.y}), ParentRectNow());
  SyncChildren();
  if (offset != Vector2{}) Resized();
}

void RectTransform::SetOffsetMax(Vector2 value) {
  const Vector2 anchored = AnchoredPosition();
  const Vector2 offset = value - (anchored + Mul(sizeDelta, Vector2{1 - pivot.x, 1 - pivot.y}));
  sizeDelta = sizeDelta + offset;
  PlaceAt(anchored + Mul(offset, pivot), ParentRectNow());
  SyncChildren();
  if (offset != Vector2{}) Resized();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const Rect parent = ParentRectNow();
  const int i = static_cast<int>(axis);
  const float span =
      i == 0 ? parent.Width() * (anchorMax.x - anchorMin.x) : parent.Height() * (anchorMax.y - anchorMin.y);
  Vector2 value = sizeDelta;
  (i == 0 ? value.x : value.y) = size - span;
  SetSizeDelta(value);
}

void RectTransform::GetWorldCorners(Vector2 (&corners)[4]) const {
  const Rect r = GetRect();
  const Transform& t = Object().GetTransform();
  const Vector3 p[4] = {t.TransformPoint({r.xMin, r.yMin, 0}), t.TransformPoint({r.xMin, r.yMax, 0}),
                        t.TransformPoint({r.xMax, r.yMax, 0}), t.TransformPoint({r.xMax, r.yMin, 0})};
  for (int k = 0; k < 4; ++k) corners[k] = {p[k].x, p[k].y};
}

Rect RectTransform::WorldRect() const {
  Vector2 c[4];
  GetWorldCorners(c);
  Rect out{c[0].x, c[0].y, c[0].x, c[0].y};
  for (const Vector2& v : c) out = out.Encapsulate(v);
  return out;
}

Rect RectTransform::CanvasRect() const {
  const Rect world = WorldRect();
  const Canvas* c = RootCanvas();
  const float scale = c ? c->ScaleFactor() : 1;
  if (scale <= 0) return {};
  return {world.xMin / scale, world.yMin / scale, world.xMax / scale, world.yMax / scale};
}

bool RectTransform::ScreenToLocal(Vector2 screen, Vector2& local) const {
  const Transform& t = Object().GetTransform();
  const Vector3 s = t.LossyScale();
  if (std::abs(s.x) < 1e-9f || std::abs(s.y) < 1e-9f) return false;
  const Vector3 p = t.InverseTransformPoint({screen.x, screen.y, t.Position().z});
  local = {p.x, p.y};
  return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
  Vector2 local;
  return ScreenToLocal(screen, local) && GetRect().Contains(local);
}

}  // namespace platform::ui

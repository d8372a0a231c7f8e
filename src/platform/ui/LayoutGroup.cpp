#include "platform/ui/LayoutGroup.h"

#include "platform/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace platform::ui {

namespace {

// 0 for left or upper, 0.5 for centre or middle, 1 for right or lower.
float Fraction(TextAnchor a, bool horizontal) {
  static constexpr float steps[3] = {0, 0.5f, 1};
  const int i = static_cast<int>(a);
  return steps[horizontal ? i % 3 : i / 3];
}

}  // namespace

void LayoutGroup::OnEnable() {
  RectTransform::Require(Object()).layout = this;
  UiSystem& ui = UiSystem::Of(GetEngine());
  ui.Add(*this);
  ui.MarkLayoutDirty(Object());
}

void LayoutGroup::OnDisable() {
  if (RectTransform* r = RectTransform::Of(Object()); r && r->layout == this) r->layout = nullptr;
  UiSystem& ui = UiSystem::Of(GetEngine());
  ui.Remove(*this);
  ui.MarkLayoutDirty(Object());
}

template <typename T>
void LayoutGroup::Set(T& field, const T& value) {
  if (field == value) return;
  field = value;
  if (RectTransform* row = RectTransform::Of(Object())) UiSystem::Of(GetEngine()).MarkRowDirty(*row);
}

void LayoutGroup::SetPadding(const Padding& value) { Set(padding, value); }
void LayoutGroup::SetSpacing(float value) { Set(spacing, value); }
void LayoutGroup::SetChildAlignment(TextAnchor value) { Set(childAlignment, value); }
void LayoutGroup::SetControlChildWidth(bool value) { Set(controlChildWidth, value); }
void LayoutGroup::SetControlChildHeight(bool value) { Set(controlChildHeight, value); }

void LayoutGroup::Arrange() { Arrange(RectTransform::Require(Object()).GetRect()); }

void LayoutGroup::Arrange(const platform::Rect& rect) {
  const bool across = Horizontal();
  const SceneObject& self = Object();
  arrangedChildren = self.ChildCount();
  // Two passes over the children (sizes, then places), so nothing is kept between frames.
  const auto childSize = [&](RectTransform& child) {
    Vector2 size = child.RectIn(rect).Size();
    if (controlChildWidth || controlChildHeight) {
      Vector2 preferred = child.graphic ? child.graphic->PreferredSize() : Vector2{-1, -1};
      if (const LayoutElement* element = child.Object().GetComponent<LayoutElement>();
          element && element->IsActiveAndEnabled()) {
        const Vector2 asked = element->PreferredSize();
        if (asked.x >= 0) preferred.x = asked.x;
        if (asked.y >= 0) preferred.y = asked.y;
      }
      if (controlChildWidth && preferred.x >= 0) size.x = preferred.x;
      if (controlChildHeight && preferred.y >= 0) size.y = preferred.y;
    }
    return size;
  };
  float total = 0;
  int count = 0;
  for (std::size_t i = 0; i < self.ChildCount(); ++i) {
    const SceneObject& o = self.Child(i);
    RectTransform* child = o.ActiveSelf() ? RectTransform::Of(o) : nullptr;
    if (!child) continue;
    const Vector2 size = childSize(*child);
    total += across ? size.x : size.y;
    ++count;
  }
  if (count == 0) return;
  total += spacing * static_cast<float>(count - 1);

  const float available =
      across ? rect.Width() - padding.left - padding.right : rect.Height() - padding.top - padding.bottom;
  const float crossAvailable =
      across ? rect.Height() - padding.top - padding.bottom : rect.Width() - padding.left - padding.right;
  float along = (across ? padding.left : padding.top) + (available - total) * Fraction(childAlignment, across);
  for (std::size_t i = 0; i < self.ChildCount(); ++i) {
    SceneObject& o = self.Child(i);
    RectTransform* child = o.ActiveSelf() ? RectTransform::Of(o) : nullptr;
    if (!child) continue;
    const Vector2 size = childSize(*child);
    const float mainSize = across ? size.x : size.y;
    const float crossSize = across ? size.y : size.x;
    const float cross =
        (across ? padding.top : padding.left) + (crossAvailable - crossSize) * Fraction(childAlignment, !across);
    // Offsets from the group's upper-left corner: x to the right, y downwards.
    const float left = across ? along : cross;
    const float down = across ? cross : along;
    if (child->anchorMin != Vector2{0, 1} || child->anchorMax != Vector2{0, 1}) {
      child->anchorMin = child->anchorMax = {0, 1};
      child->synced = false;  // placed below
    }
    if (child->sizeDelta != size) {
      child->sizeDelta = size;
      child->SyncChildren();
    }
    const Vector2 pivot = child->pivot;
    child->PlaceAt({left + size.x * pivot.x, -(down + size.y * (1 - pivot.y))}, rect);
    along += mainSize + spacing;
  }
}

}  // namespace platform::ui

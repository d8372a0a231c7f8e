/*
 * Sizes and places an interface tree over the content area. Enabling claims the object's
 * RectTransform, takes a new serial, marks the layout dirty and registers with the UiSystem;
 * disabling drops the claim and the registration. Size divides the screen by the scale factor that
 * Drive writes into the transform, so the two must stay in step.
 */
#include "platform/ui/Canvas.h"

#include "platform/SceneObject.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <cmath>

namespace platform::ui {

const CanvasScaler* Canvas::Scaler() const {
  const SceneObject& o = Object();
  const std::size_t count = o.ComponentCount();
  const Component* last = count > 0 ? &o.ComponentAt(count - 1) : nullptr;
  // A changed count or last component stands for a changed object; a handle that was set but no
  // longer resolves also forces a new lookup. Having no scaler is cached too.
  if (count != scalerComponents || last != scalerLast || (scaler.Raw() && !scaler.Get())) {
    scaler = o.GetComponent<CanvasScaler>();
    scalerComponents = count;
    scalerLast = last;
  }
  return scaler.Get();
}

UiSystem& Canvas::System() const {
  if (!system) system = &UiSystem::Of(GetEngine());
  return *system;
}

float Canvas::ScaleFactor() const {
  const CanvasScaler* s = Scaler();
  if (!s || !s->Enabled()) return 1;
  return s->ScaleFor(System().ContentSize());
}

Vector2 Canvas::ScreenSize() const { return System().ContentSize(); }

Vector2 Canvas::Size() const {
  const float scale = ScaleFactor();
  // A 1080 by 1920 screen at scale 2 is 540 by 960 units.
  return scale > 0 ? ScreenSize() / scale : Vector2{};
}

Rect Canvas::LocalRect() const { return Rect::FromCenter({0, 0}, Size()); }

bool Canvas::IsRootCanvas() const {
  for (const SceneObject* o = Object().Parent(); o; o = o->Parent())
    if (const Canvas* c = o->GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) return false;
  return true;
}

void Canvas::OnEnable() {
  RectTransform& rect = RectTransform::Require(Object());
  rect.canvas = this;
  serial = UiSystem::Of(GetEngine()).NextSerial();
  layoutDirty = true;
  UiSystem::Of(GetEngine()).Add(*this);
  // A nested canvas keeps the place its outer tree gives it.
  if (IsRootCanvas()) Drive();
}

void Canvas::OnDisable() {
  // Another canvas may have claimed the rectangle since, and its claim must stay.
  if (RectTransform* rect = RectTransform::Of(Object()); rect && rect->canvas == this) rect->canvas = nullptr;
  UiSystem::Of(GetEngine()).Remove(*this);
}

void Canvas::Drive() {
  const Vector2 screen = ScreenSize();
  const float scale = ScaleFactor();
  Transform& t = Object().GetTransform();
  const Vector3 centre{screen.x / 2, screen.y / 2, t.Position().z};
  if (!Object().Parent()) {
    t.SetLocalPosition(centre);
    t.SetLocalRotation(Quaternion::Identity());
    t.SetLocalScale({scale, scale, 1});
    return;
  }
  // Under some other object: the world values are what count.
  t.SetPosition(centre);
  t.SetRotation(Quaternion::Identity());
  const Vector3 parent = Object().Parent()->GetTransform().LossyScale();
  // Cancels the parent's scale: 3 wanted under a parent of 2 gives 1.5. A parent scale near zero
  // leaves the value undivided.
  const auto divide = [](float a, float b) { return std::abs(b) > 1e-9f ? a / b : a; };
  t.SetLocalScale({divide(scale, parent.x), divide(scale, parent.y), 1});
}

}  // namespace platform::ui

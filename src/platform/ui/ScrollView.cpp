#include "platform/ui/ScrollView.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/data/DataIssues.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// A critically damped spring towards target: the elastic pull back inside the bounds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  if ((target - current > 0) == (output > target)) {  // overshot: stop on the target
    output = target;
    velocity = dt > 0 ? (output - target) / dt : 0;
  }
  return output;
}

// How far a drag past the edge moves the content: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  const float sign = overStretching < 0 ? -1.0f : 1.0f;
  return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}

}  // namespace

void ScrollView::Validate(DataIssues& issues) const {
  if (!(decelerationRate >= 0 && decelerationRate <= 1)) issues.Add("decelerationRate", "must lie in 0..1");
  if (!(elasticity >= 0) || !std::isfinite(elasticity)) issues.Add("elasticity", "must be 0 or more seconds");
  if (!std::isfinite(scrollSensitivity)) issues.Add("scrollSensitivity", "must be a number");
}

RectTransform* ScrollView::Viewport() const {
  if (RectTransform* v = viewport.Get()) return v;
  return RectTransform::Of(Object());
}

void ScrollView::SetViewport(RectTransform* value) {
  viewport = value;
  if (value && !value->Object().GetComponent<RectMask>()) value->Object().AddComponent<RectMask>();
}

void ScrollView::Awake() {
  ui = &UiSystem::Of(GetEngine());
  // What lies outside the view is neither drawn nor pressed.
  if (RectTransform* v = Viewport(); v && !v->Object().GetComponent<RectMask>()) v->Object().AddComponent<RectMask>();
}

void ScrollView::OnDisable() {
  rest.reset();
  dragging = false;
  scrolling = false;
  velocity = {};
  scrollTo.reset();
}

void ScrollView::StopMovement() {
  velocity = {};
  scrollTo.reset();
}

bool ScrollView::UpdateBounds(Bounds& view, Bounds& bounds) const {
  RectTransform* c = content.Get();
  RectTransform* v = Viewport();
  if (!c || !v) return false;
  const Rect viewRect = v->GetRect();
  view = {{viewRect.xMin, viewRect.yMin}, {viewRect.xMax, viewRect.yMax}};
  const Rect r = c->GetRect();
  const Transform& ct = c->Object().GetTransform();
  const Transform& vt = v->Object().GetTransform();
  const Vector3 corners[4] = {{r.xMin, r.yMin, 0}, {r.xMax, r.yMin, 0}, {r.xMax, r.yMax, 0}, {r.xMin, r.yMax, 0}};
  for (int k = 0; k < 4; ++k) {
    const Vector3 p = vt.InverseTransformPoint(ct.TransformPoint(corners[k]));
    if (k == 0) bounds = {{p.x, p.y}, {p.x, p.y}};
    bounds.min = {std::min(bounds.min.x, p.x), std::min(bounds.min.y, p.y)};
    bounds.max = {std::max(bounds.max.x, p.x), std::max(bounds.max.y, p.y)};
  }
  // Content smaller than the view is treated as the view's size, placed by its pivot.
  const Vector2 pivot = c->Pivot();
  for (int a = 0; a < 2; ++a) {
    const float excess = At(view.Size(), a) - At(bounds.Size(), a);
    if (excess > 0) {
      At(bounds.min, a) -= excess * At(pivot, a);
      At(bounds.max, a) += excess * (1 - At(pivot, a));
    }
  }
  return true;
}

Vector2 ScrollView::CalculateOffset(const Bounds& view, const Bounds& bounds, Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  const bool enabled[2] = {horizontal, vertical};
  for (int a = 0; a < 2; ++a) {
    if (!enabled[a]) continue;
    const float lo = At(bounds.min, a) + At(delta, a);
    const float hi = At(bounds.max, a) + At(delta, a);
    const float maxOffset = At(view.max, a) - hi;
    const float minOffset = At(view.min, a) - lo;
    if (minOffset < -0.001f)
      At(offset, a) = minOffset;
    else if (maxOffset > 0.001f)
      At(offset, a) = maxOffset;
  }
  return offset;
}

void ScrollView::SetContentPosition(Vector2 anchored) {
  RectTransform* c = content.Get();
  if (!c) return;
  const Vector2 now = c->AnchoredPosition();
  if (!horizontal) anchored.x = now.x;
  if (!vertical) anchored.y = now.y;
  if (anchored != now) c->SetAnchoredPosition(anchored);
}

Vector2 ScrollView::NormalizedPosition() const {
  Bounds view, bounds;
  if (!UpdateBounds(view, bounds)) return {};
  Vector2 out;
  for (int a = 0; a < 2; ++a) {
    const float hidden = At(bounds.Size(), a) - At(view.Size(), a);
    if (hidden <= 0.001f)
      At(out, a) = At(view.min, a) > At(bounds.min, a) ? 1.0f : 0.0f;
    else
      At(out, a) = (At(view.min, a) - At(bounds.min, a)) / hidden;
  }
  return out;
}

void ScrollView::SetNormalizedAxis(float value, int axis) {
  Bounds view, bounds;
  RectTransform* c = content.Get();
  if (!c || !UpdateBounds(view, bounds)) return;
  const float hidden = At(bounds.Size(), axis) - At(view.Size(), axis);
  const float contentMin = At(view.min, axis) - value * hidden;
  const Vector2 now = c->AnchoredPosition();
  Vector2 next = now;
  At(next, axis) += contentMin - At(bounds.min, axis);
  if (std::abs(At(next, axis) - At(now, axis)) > 0.01f) {
    c->SetAnchoredPosition(next);
    At(velocity, axis) = 0;
  }
}

void ScrollView::SetNormalizedPosition(Vector2 value) {
  SetNormalizedAxis(value.x, 0);
  SetNormalizedAxis(value.y, 1);
}
void ScrollView::SetHorizontalNormalizedPosition(float value) { SetNormalizedAxis(value, 0); }
void ScrollView::SetVerticalNormalizedPosition(float value) { SetNormalizedAxis(value, 1); }

void ScrollView::ScrollTo(Vector2 normalized, float seconds, std::optional<AnimationCurve> curve) {
  velocity = {};
  if (!(seconds > 0)) {
    scrollTo.reset();
    if (horizontal) SetNormalizedAxis(normalized.x, 0);
    if (vertical) SetNormalizedAxis(normalized.y, 1);
    return;
  }
  scrollTo = ScrollToState{NormalizedPosition(), normalized, seconds, 0, std::move(curve)};
}

void ScrollView::OnInitializePotentialDrag(const PointerEvent& event) {
  if (event.button != 1) return;
  StopMovement();
}

void ScrollView::OnBeginDrag(const PointerEvent& event) {
  RectTransform* c = content.Get();
  RectTransform* v = Viewport();
  if (event.button != 1 || !c || !v) return;
  if (!v->ScreenToLocal(event.position, pointerStart)) return;
  contentStart = c->AnchoredPosition();
  dragging = true;
  scrollTo.reset();
}

void ScrollView::OnDrag(const PointerEvent& event) {
  RectTransform* c = content.Get();
  RectTransform* v = Viewport();
  if (!dragging || event.button != 1 || !c || !v) return;
  Vector2 cursor;
  if (!v->ScreenToLocal(event.position, cursor)) return;
  Bounds view, bounds;
  if (!UpdateBounds(view, bounds)) return;
  Vector2 position = contentStart + (cursor - pointerStart);
  const Vector2 offset = CalculateOffset(view, bounds, position - c->AnchoredPosition());
  position = position + offset;
  if (movementType == MovementType::Elastic) {
    if (offset.x != 0) position.x -= RubberDelta(offset.x, view.Size().x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, view.Size().y);
  }
  SetContentPosition(position);
}

void ScrollView::OnEndDrag(const PointerEvent& event) {
  if (event.button == 1) dragging = false;
}

void ScrollView::OnScroll(const PointerEvent& event) {
  RectTransform* c = content.Get();
  Bounds view, bounds;
  if (!c || !UpdateBounds(view, bounds)) return;
  Vector2 delta = event.scrollDelta;
  delta.y = -delta.y;  // wheel away from the user shows what is above
  if (vertical && !horizontal) {
    if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    // The wheel turned towards the user goes further along the row, as it goes further down a page.
    if (std::abs(delta.y) > std::abs(delta.x)) delta.x = -delta.y;
    delta.y = 0;
  }
  scrolling = true;
  scrollTo.reset();
  Vector2 position = c->AnchoredPosition() + delta * scrollSensitivity;
  if (movementType == MovementType::Clamped)
    position = position + CalculateOffset(view, bounds, position - c->AnchoredPosition());
  SetContentPosition(position);
}

bool ScrollView::StillAtRest() const {
  if (!rest || dragging || scrolling || scrollTo || velocity != Vector2{}) return false;
  const RectTransform* c = content.Get();
  if (!c || c != rest->content || Viewport() != rest->viewport || ui->ChangeSerial() != rest->serial) return false;
  if (movementType != rest->movementType || horizontal != rest->horizontal || vertical != rest->vertical) return false;
  const Transform& t = c->Object().GetTransform();
  return t.LocalPosition() == rest->position && t.LocalRotation() == rest->rotation && t.LocalScale() == rest->scale;
}

void ScrollView::NoteRest(const Vector2& offset) {
  rest.reset();
  const RectTransform* c = content.Get();
  const RectTransform* v = Viewport();
  // The bounds are the content's rectangle in the viewport's units: its own transform alone
  // places it there only when it hangs straight from the viewport.
  if (!ui || !c || !v || c->Object().Parent() != &v->Object()) return;
  if (dragging || scrollTo || velocity != Vector2{} || offset != Vector2{}) return;
  const Transform& t = c->Object().GetTransform();
  rest = Rest{ui->ChangeSerial(), c,          v,       t.LocalPosition(), t.LocalScale(), t.LocalRotation(),
              movementType,       horizontal, vertical};
}

void ScrollView::LateUpdate() {
  if (StillAtRest()) return;
  RectTransform* c = content.Get();
  Bounds view, bounds;
  if (!c || !UpdateBounds(view, bounds)) {
    rest.reset();
    return;
  }
  const float dt = GetEngine().Time().DeltaTime();
  if (scrollTo) {
    ScrollToState& s = *scrollTo;
    s.elapsed += dt;
    const float t = std::min(s.elapsed / s.seconds, 1.0f);
    const float k = s.curve ? s.curve->Evaluate(t) : t;
    const Vector2 at = s.from + (s.to - s.from) * k;
    const bool done = t >= 1;
    if (horizontal) SetNormalizedAxis(at.x, 0);
    if (vertical) SetNormalizedAxis(at.y, 1);
    if (done) scrollTo.reset();
    velocity = {};
  } else if (dt > 0) {
    const Vector2 offset = CalculateOffset(view, bounds, {});
    if (!dragging && (offset != Vector2{} || velocity != Vector2{})) {
      const Vector2 start = c->AnchoredPosition();
      Vector2 position = start;
      for (int a = 0; a < 2; ++a) {
        float& speed = At(velocity, a);
        if (movementType == MovementType::Elastic && At(offset, a) != 0) {
          const float smooth = scrolling ? elasticity * 3 : elasticity;
          At(position, a) = SmoothDamp(At(position, a), At(position, a) + At(offset, a), speed, smooth, dt);
          if (std::abs(speed) < 1) speed = 0;
        } else if (inertia) {
          speed *= std::pow(decelerationRate, dt);
          if (std::abs(speed) < 1) speed = 0;
          At(position, a) += speed * dt;
        } else {
          speed = 0;
        }
      }
      if (movementType == MovementType::Clamped) position = position + CalculateOffset(view, bounds, position - start);
      SetContentPosition(position);
    }
    if (dragging && inertia) {
      const Vector2 moved = (c->AnchoredPosition() - previousPosition) / dt;
      const float blend = std::min(dt * 10, 1.0f);
      velocity = velocity + (moved - velocity) * blend;
    }
  }
  UpdateBounds(view, bounds);
  const Vector2 position = c->AnchoredPosition();
  if (!havePrevious || view != previousView || bounds != previousContent || position != previousPosition) {
    const bool first = !havePrevious;
    havePrevious = true;
    previousView = view;
    previousContent = bounds;
    previousPosition = position;
    if (!first) onValueChanged.Raise(NormalizedPosition());
  }
  scrolling = false;
  NoteRest(CalculateOffset(view, bounds, {}));
}

}  // namespace platform::ui

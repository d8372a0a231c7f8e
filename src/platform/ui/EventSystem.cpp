/*
 * Queues pointer reports and turns them into handler calls on components. Dispatch applies the
 * reports in order: a press picks its targets by raycast and a walk up the parents, a move past
 * the threshold becomes a drag, and a release sends the release, click and drag end. The press
 * state and the two target handles carry a gesture from one dispatch to the next.
 */
#include "platform/ui/EventSystem.h"

#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/render/WindowEvent.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/UiSystem.h"

#include <cmath>

namespace platform::ui {

namespace {

bool Live(const Component* c) { return c && c->IsActiveAndEnabled(); }

// The nearest enabled component, on the object or above it, that takes events of kind H.
template <typename H>
Component* FindHandler(SceneObject* object) {
  // The innermost object wins; on one object, the component with the lowest index.
  for (SceneObject* o = object; o; o = o->Parent())
    for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
      Component& c = o->ComponentAt(i);
      if (c.IsActiveAndEnabled() && dynamic_cast<H*>(&c)) return &c;
    }
  return nullptr;
}

// Checked at the moment of the call, so a target that an earlier handler disabled is skipped.
template <typename H>
H* As(Component* c) {
  return Live(c) ? dynamic_cast<H*>(c) : nullptr;
}

}  // namespace

void EventSystem::PointerDown(Vector2 position, int button) { queue.push_back({Kind::Down, position, button}); }
void EventSystem::PointerUp(Vector2 position, int button) { queue.push_back({Kind::Up, position, button}); }
void EventSystem::PointerMove(Vector2 position) { queue.push_back({Kind::Move, position, 0}); }
// The wheel step travels in the report's position field, and ApplyWheel reads it as a delta.
void EventSystem::Wheel(Vector2 delta) { queue.push_back({Kind::Wheel, delta, 0}); }
void EventSystem::Cancel() { queue.push_back({Kind::Cancel, {}, 0}); }

void EventSystem::Feed(const WindowEvent& event) {
  using Type = WindowEvent::Type;
  switch (event.type) {
    case Type::PointerDown:
      if (event.inContent) PointerDown(event.position, event.button);
      break;
    case Type::PointerUp:
      PointerUp(event.position, event.button);
      break;
    case Type::PointerMove:
      PointerMove(event.position);
      break;
    case Type::FocusLost:
    case Type::Minimised:
      Cancel();
      break;
    default:
      break;
  }
}

// NaN and infinity count as 0 too, and then the first real movement starts a drag.
void EventSystem::SetDragThreshold(float points) { dragThreshold = std::isfinite(points) && points > 0 ? points : 0; }

void EventSystem::Dispatch() {
  // Reports made by handlers while these are applied wait for the next frame.
  applying.swap(queue);
  for (const Report& r : applying) {
    switch (r.kind) {
      case Kind::Down:
        ApplyDown(r.position, r.button);
        break;
      case Kind::Move:
        ApplyMove(r.position);
        break;
      case Kind::Up:
        // Only the button that began the press can end it.
        if (down && r.button == pressButton) ApplyUp(r.position, false);
        break;
      case Kind::Wheel:
        ApplyWheel(r.position);
        break;
      case Kind::Cancel:
        ApplyUp(pointer, true);
        break;
    }
  }
  // Emptied after the loop, so the next swap gives the queue an empty vector.
  applying.clear();
}

SceneObject* EventSystem::HitAt(Vector2 position) {
  Graphic* g = ui.Raycast(position);
  return g ? &g->Object() : nullptr;
}

PointerEvent EventSystem::MakeEvent(Vector2 position, SceneObject* hit) const {
  PointerEvent e;
  e.position = position;
  e.pressPosition = pressPosition;
  e.button = pressButton;
  e.dragging = dragging;
  e.hit = hit;
  return e;
}

void EventSystem::ApplyDown(Vector2 position, int button) {
  if (down) return;  // one press at a time
  SceneObject* hit = HitAt(position);
  const Vector2 delta = position - pointer;
  pointer = position;
  down = true;
  pressButton = button;
  pressPosition = position;
  dragging = false;
  eligibleForClick = true;
  // The targets are chosen before any handler runs, so a handler that changes the tree does
  // not change who hears the rest of this press.
  Component* downTarget = FindHandler<PointerDownHandler>(hit);
  // Without a press handler, the nearest click handler takes the press, so a component that only
  // handles clicks still gets them.
  pressTarget = downTarget ? downTarget : FindHandler<PointerClickHandler>(hit);
  dragTarget = FindHandler<DragHandler>(hit);
  // Made after the press fields are set, because MakeEvent copies them.
  PointerEvent e = MakeEvent(position, hit);
  e.delta = delta;
  if (auto* h = As<PointerDownHandler>(downTarget)) h->OnPointerDown(e);
  if (auto* h = As<InitializePotentialDragHandler>(dragTarget.Get())) h->OnInitializePotentialDrag(e);
}

void EventSystem::ApplyMove(Vector2 position) {
  const Vector2 delta = position - pointer;
  pointer = position;
  if (!down) return;
  PointerEvent e = MakeEvent(position, nullptr);
  e.delta = delta;
  if (!dragging) {
    const float moved = (position - pressPosition).Length();
    // Measured from where the press began: with threshold 10, a distance of 9 waits and 10 starts
    // the drag. The test against 0 keeps a zero threshold from starting one without movement.
    if (moved <= 0 || moved < dragThreshold) return;
    dragging = true;
    eligibleForClick = false;
    e.dragging = true;
    // A press taken by another component than the drag ends now: a button under a scroll view
    // lets go as the view starts to move.
    Component* press = pressTarget.Get();
    if (press && press != dragTarget.Get()) {
      if (auto* h = As<PointerUpHandler>(press)) h->OnPointerUp(e);
      pressTarget = nullptr;
    }
    if (auto* h = As<BeginDragHandler>(dragTarget.Get())) h->OnBeginDrag(e);
  }
  // The move that starts a drag also arrives here, right after OnBeginDrag.
  if (auto* h = As<DragHandler>(dragTarget.Get())) h->OnDrag(e);
}

void EventSystem::ApplyUp(Vector2 position, bool cancelled) {
  if (!down) return;
  // A release at a new place counts as a move first, so it can still start a drag and rule out the
  // click.
  if (!cancelled && position != pointer) ApplyMove(position);
  SceneObject* hit = cancelled ? nullptr : HitAt(position);
  const PointerEvent e = MakeEvent(position, hit);
  Component* press = pressTarget.Get();
  if (auto* h = As<PointerUpHandler>(press)) h->OnPointerUp(e);
  // The release must lead to the same component as the press; letting go over another child of the
  // same button still clicks.
  if (!cancelled && eligibleForClick && press && FindHandler<PointerClickHandler>(hit) == press)
    if (auto* h = As<PointerClickHandler>(press)) h->OnPointerClick(e);
  if (dragging)
    if (auto* h = As<EndDragHandler>(dragTarget.Get())) h->OnEndDrag(e);
  // Cleared last, so the handlers above still see the pointer as down.
  Reset();
}

void EventSystem::ApplyWheel(Vector2 delta) {
  SceneObject* hit = HitAt(pointer);
  PointerEvent e = MakeEvent(pointer, hit);
  e.scrollDelta = delta;
  if (auto* h = As<ScrollHandler>(FindHandler<ScrollHandler>(hit))) h->OnScroll(e);
}

// The pointer position stays, since the next move measures its delta from it.
void EventSystem::Reset() {
  down = false;
  dragging = false;
  eligibleForClick = false;
  pressButton = 0;
  pressTarget = nullptr;
  dragTarget = nullptr;
}

}  // namespace platform::ui

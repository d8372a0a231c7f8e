#pragma once

#include "platform/ui/PointerEvent.h"

namespace platform::ui {

// What a component hears of the pointer: derive from the interfaces of the events it wants.
// An event goes to the nearest enabled component, on the object under the pointer or one of its
// ancestors, that takes that event; so a press on a button inside a scroll view clicks the button
// and a drag starting there moves the scroll view.

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEvent& event) = 0;
};

// Heard by the component that took the press (or, for a press nobody took, the one that takes
// clicks), wherever the pointer is released. A drag taken by another component ends the press
// early: the pressed one hears its release when the drag begins.
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEvent& event) = 0;
};

// A press and release on the same component without a drag in between.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEvent& event) = 0;
};

// At the press, to the component that would take a drag (a scroll view stops coasting).
class InitializePotentialDragHandler {
 public:
  virtual ~InitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(const PointerEvent& event) = 0;
};

// The drag handler found at the press receives the whole drag; the begin and end events go to it
// when it also implements them.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(const PointerEvent& event) = 0;
};

class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEvent& event) = 0;
};

class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(const PointerEvent& event) = 0;
};

class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  virtual void OnScroll(const PointerEvent& event) = 0;
};

}  // namespace platform::ui

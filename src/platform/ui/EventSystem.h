#pragma once

#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/ui/PointerEvent.h"

#include <cstdint>
#include <vector>

namespace platform {
class Component;
class SceneObject;
struct WindowEvent;
}  // namespace platform

namespace platform::ui {

class UiSystem;

// The pointer of one engine: the program's loop (or a test) reports presses, releases, moves and
// wheel steps at screen points; they are queued and applied at the engine's input phase, before
// Start and Update, each against the interface as it is laid out at that moment.
//
// The rules: a press goes to the topmost raycast target under the pointer (later siblings over
// earlier ones, higher canvas sort order over lower; CanvasGroup blocksRaycasts false lets it
// through, scroll view clipping hides what lies outside the view). A press that moves at least
// the drag threshold from where it began is a drag, never a click. One press at a time: other
// buttons pressed meanwhile are ignored.
class EventSystem {
 public:
  static constexpr float DefaultDragThreshold = 10;  // screen points

  explicit EventSystem(UiSystem& ui) : ui(ui) {}
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  void PointerDown(Vector2 position, int button = 1);
  void PointerUp(Vector2 position, int button = 1);
  void PointerMove(Vector2 position);
  void Wheel(Vector2 delta);  // at the pointer's last position
  // Ends a press without a click (the window lost the pointer).
  void Cancel();
  // The window's pointer and focus events; a press over the bars around the content is ignored,
  // a release there still ends the press.
  void Feed(const WindowEvent& event);

  float DragThreshold() const { return dragThreshold; }
  void SetDragThreshold(float points);  // negative counts as 0

  // As of the reports applied so far.
  Vector2 PointerPosition() const { return pointer; }
  bool IsPointerDown() const { return down; }
  bool IsDragging() const { return dragging; }
  std::size_t Pending() const { return queue.size(); }

 private:
  friend class UiSystem;
  enum class Kind : std::uint8_t { Down, Up, Move, Wheel, Cancel };
  struct Report {
    Kind kind;
    Vector2 position;
    int button;
  };

  void Dispatch();  // at the input phase
  void ApplyDown(Vector2 position, int button);
  void ApplyMove(Vector2 position);
  void ApplyUp(Vector2 position, bool cancelled);
  void ApplyWheel(Vector2 delta);
  PointerEvent MakeEvent(Vector2 position, SceneObject* hit) const;
  SceneObject* HitAt(Vector2 position);
  void Reset();

  UiSystem& ui;
  std::vector<Report> queue;
  std::vector<Report> applying;  // swapped with the queue, so handlers may report more
  float dragThreshold = DefaultDragThreshold;
  Vector2 pointer;
  Vector2 pressPosition;
  int pressButton = 0;
  bool down = false;
  bool dragging = false;
  bool eligibleForClick = false;
  Handle<Component> pressTarget;  // hears release and click
  Handle<Component> dragTarget;   // hears the drag
};

}  // namespace platform::ui

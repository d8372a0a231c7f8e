/*
 * Support for headless interface tests: it builds a canvas in a test world, places rectangles and
 * images on it at exact points, and records the pointer events they receive. Record puts a
 * Recorder on an object and points it at the scene's shared log, so events on several objects end
 * up in one list in the order they came. Join turns that list into a single string to compare
 * with, and the stream operators let a failed assertion print vectors and rectangles as numbers.
 */
#pragma once

#include "platform/SceneObject.h"
#include "platform/render/Rect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace ui_test {

using namespace platform;
using namespace platform::ui;

// Writes "<object>:<event>" into a shared log for every pointer event it hears.
class Recorder final : public Component,
                       public PointerDownHandler,
                       public PointerUpHandler,
                       public PointerClickHandler,
                       public BeginDragHandler,
                       public DragHandler,
                       public EndDragHandler {
 public:
  static constexpr std::string_view TypeName = "Recorder";
  // Not owned. While it is null, events are still kept in `events` but nothing reaches a shared
  // log.
  std::vector<std::string>* log = nullptr;
  std::vector<PointerEvent> events;

  void OnPointerDown(const PointerEvent& e) override { Note("down", e); }
  void OnPointerUp(const PointerEvent& e) override { Note("up", e); }
  void OnPointerClick(const PointerEvent& e) override { Note("click", e); }
  void OnBeginDrag(const PointerEvent& e) override { Note("begin", e); }
  void OnDrag(const PointerEvent& e) override { Note("drag", e); }
  void OnEndDrag(const PointerEvent& e) override { Note("end", e); }

 private:
  void Note(const char* what, const PointerEvent& e) {
    events.push_back(e);
    if (log) log->push_back(Object().Name() + ":" + what);
  }
};

// A headless engine with one canvas (reference 540 x 960, matching the width) on a screen of
// `screen` points.
class UiScene {
 public:
  // ui is taken from world's engine in the initializer list, so world has to stay declared before
  // ui.
  explicit UiScene(Vector2 screen = {540, 960}) : ui(UiSystem::Of(world.Engine())) {
    ui.SetContentSize(screen);
    SceneObject& o = world.Engine().CreateObject("Canvas");
    canvas = &o.AddComponent<Canvas>();
    scaler = &o.AddComponent<CanvasScaler>();
  }

  Engine& GetEngine() { return world.Engine(); }
  void Step(int frames = 1) { world.Step(frames); }

  // An interface object under parent (the canvas when null).
  RectTransform& Add(const std::string& name, SceneObject* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                     Vector2 anchored, Vector2 size) {
    SceneObject& o = world.Engine().CreateObject(name, parent ? parent : &canvas->Object());
    RectTransform& r = o.AddComponent<RectTransform>();
    r.SetAnchors(anchorMin, anchorMax);
    r.SetPivot(pivot);
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(anchored);
    return r;
  }
  // A plain rectangle centred at a canvas point (canvas units from the lower-left corner).
  Image& AddImage(const std::string& name, SceneObject* parent, Vector2 centre, Vector2 size,
                  Color color = {1, 1, 1, 1}) {
    // With both anchors at (0, 0) and the pivot at (0.5, 0.5), the anchored position is the
    // rectangle's centre and the size delta its full size.
    RectTransform& r = Add(name, parent, {0, 0}, {0, 0}, {0.5f, 0.5f}, centre, size);
    Image& image = r.Object().AddComponent<Image>();
    image.SetColor(color);
    return image;
  }
  Recorder& Record(Component& on) {
    Recorder& r = on.Object().AddComponent<Recorder>();
    // The recorder keeps the address of this scene's log, so the scene must stay where it was
    // built while recorders are in use.
    r.log = &log;
    return r;
  }

  testing_support::TestWorld world;
  UiSystem& ui;
  Canvas* canvas = nullptr;
  CanvasScaler* scaler = nullptr;
  std::vector<std::string> log;
};

inline std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  // The space goes in only once there is text before it: "a:down" and "a:up" give "a:down a:up",
  // and an empty list gives an empty string.
  for (const auto& p : parts) out += (out.empty() ? "" : " ") + p;
  return out;
}

}  // namespace ui_test

namespace platform {
// It sits in Vector2's own namespace so that argument-dependent lookup finds it when gtest prints
// a value.
inline std::ostream& operator<<(std::ostream& out, Vector2 v) { return out << "(" << v.x << ", " << v.y << ")"; }
inline std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "[" << r.xMin << ", " << r.yMin << " .. " << r.xMax << ", " << r.yMax << "]";
}
}  // namespace platform

#pragma once

#include "platform/AnimationCurve.h"
#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/data/EnumNames.h"
#include "platform/render/Rect.h"
#include "platform/ui/PointerHandlers.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>

namespace platform {
class DataIssues;
}

namespace platform::ui {

class RectTransform;
class UiSystem;

// What keeps the content inside the view: nothing; a spring that lets it be pulled past the
// edges and brings it back (elasticity: seconds, roughly, to settle); or hard edges.
enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

// A window (the viewport, clipped) onto a larger content rectangle that the player drags,
// horizontally and/or vertically. Released, the content keeps its speed and slows down
// (decelerationRate: the share of the speed left after one second), and the bounds pull it back
// in. The mouse wheel moves it by scrollSensitivity canvas units per step (in a row, turning it
// towards the user goes on to the right). The content moves by its anchoredPosition, so anything
// that moves the content's transform moves it too.
// The normalised position runs 0..1 from the left / bottom end to the right / top end.
class ScrollView final : public Component,
                         public InitializePotentialDragHandler,
                         public BeginDragHandler,
                         public DragHandler,
                         public EndDragHandler,
                         public ScrollHandler {
 public:
  static constexpr std::string_view TypeName = "ScrollView";
  static auto Fields() {
    return std::tuple{Field{"content", &ScrollView::content},
                      Field{"viewport", &ScrollView::viewport},
                      Field{"horizontal", &ScrollView::horizontal},
                      Field{"vertical", &ScrollView::vertical},
                      Field{"movementType", &ScrollView::movementType},
                      Field{"elasticity", &ScrollView::elasticity},
                      Field{"inertia", &ScrollView::inertia},
                      Field{"decelerationRate", &ScrollView::decelerationRate},
                      Field{"scrollSensitivity", &ScrollView::scrollSensitivity}};
  }
  void Validate(DataIssues& issues) const;

  RectTransform* Content() const { return content.Get(); }
  void SetContent(RectTransform* value) { content = value; }
  RectTransform* Viewport() const;  // the one set, else its own rectangle
  void SetViewport(RectTransform* value);
  bool Horizontal() const { return horizontal; }
  void SetHorizontal(bool value) { horizontal = value; }
  bool Vertical() const { return vertical; }
  void SetVertical(bool value) { vertical = value; }
  MovementType GetMovementType() const { return movementType; }
  void SetMovementType(MovementType value) { movementType = value; }
  bool Inertia() const { return inertia; }
  void SetInertia(bool value) { inertia = value; }
  float DecelerationRate() const { return decelerationRate; }
  void SetDecelerationRate(float value) { decelerationRate = value; }
  float Elasticity() const { return elasticity; }
  void SetElasticity(float value) { elasticity = value; }
  float ScrollSensitivity() const { return scrollSensitivity; }
  void SetScrollSensitivity(float value) { scrollSensitivity = value; }

  // Canvas units per second.
  Vector2 Velocity() const { return velocity; }
  void SetVelocity(Vector2 value) { velocity = value; }
  // Stops coasting and any ScrollTo.
  void StopMovement();
  bool IsDragging() const { return dragging; }

  Vector2 NormalizedPosition() const;
  void SetNormalizedPosition(Vector2 value);
  float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float value);
  float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  void SetVerticalNormalizedPosition(float value);
  // Moves to a normalised position over `seconds` (0: at once), along the curve if one is given
  // (its value from 0 at the start to 1 at the end); a drag or StopMovement cancels it.
  void ScrollTo(Vector2 normalized, float seconds, std::optional<AnimationCurve> curve = std::nullopt);
  bool IsScrollingTo() const { return scrollTo.has_value(); }

  // Raised with the normalised position after every frame in which the content or the bounds
  // moved.
  Event<Vector2>& OnValueChanged() { return onValueChanged; }

  void OnInitializePotentialDrag(const PointerEvent& event) override;
  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;
  void OnScroll(const PointerEvent& event) override;

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Bounds {
    Vector2 min, max;
    Vector2 Size() const { return max - min; }
    friend bool operator==(const Bounds&, const Bounds&) = default;
  };
  struct ScrollToState {
    Vector2 from, to;
    float seconds, elapsed;
    std::optional<AnimationCurve> curve;
  };
  // The content's rectangle in the viewport's units, widened to the view where it is smaller,
  // and the view itself.
  bool UpdateBounds(Bounds& view, Bounds& contentBounds) const;
  // How far the content must move (after moving by delta) to be inside the bounds.
  Vector2 CalculateOffset(const Bounds& view, const Bounds& contentBounds, Vector2 delta) const;
  void SetContentPosition(Vector2 anchored);
  void SetNormalizedAxis(float value, int axis);
  // At rest (nothing held, coasting or scrolling to, the content inside its bounds) a frame in
  // which neither the content's place nor any rectangle changed would change nothing: the
  // late update notes what it saw and skips such frames.
  void NoteRest(const Vector2& offset);
  bool StillAtRest() const;

  Handle<RectTransform> content;
  Handle<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1;

  Vector2 velocity;
  bool dragging = false;
  bool scrolling = false;  // the wheel moved it this frame
  Vector2 pointerStart;    // viewport units, at the drag's start
  Vector2 contentStart;
  Vector2 previousPosition;
  Bounds previousView, previousContent;
  bool havePrevious = false;
  std::optional<ScrollToState> scrollTo;
  Event<Vector2> onValueChanged;
  UiSystem* ui = nullptr;
  struct Rest {
    std::uint64_t serial = 0;
    const RectTransform* content = nullptr;
    const RectTransform* viewport = nullptr;
    Vector3 position, scale;
    Quaternion rotation;
    MovementType movementType = MovementType::Elastic;
    bool horizontal = false, vertical = false;
  };
  std::optional<Rest> rest;
};

}  // namespace platform::ui

template <>
struct platform::EnumNames<platform::ui::MovementType> {
  static constexpr std::array<std::pair<platform::ui::MovementType, std::string_view>, 3> Names{
      {{platform::ui::MovementType::Unrestricted, "Unrestricted"},
       {platform::ui::MovementType::Elastic, "Elastic"},
       {platform::ui::MovementType::Clamped, "Clamped"}}};
};

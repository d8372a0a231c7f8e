#pragma once

#include "platform/AnimationCurve.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Routine.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace Utilities::AlphaAnimation {

class Renderable;

// The hidden host of fades and colour changes: one per engine, running at most one fade and one
// colour change per target and replacing a target's running one when a new one is asked for.
// Reached through ColorAnimation, which adopts the handler of the scene or makes one; a second
// handler destroys its own object when it wakes.
//
// A routine takes its first step at once and then one a frame, on game frame time. It colours
// every Renderable on the target's object and, with animateChildren, on all objects below it,
// active or not (those found when the first step runs). It ends after the step that reached the
// goal, at the next frame; early, at the next frame, once the target is gone or its object
// switched off, in which case the goal is written at once so that a later activation shows the
// colour that was asked for. The action then runs with the target (null once it is gone). A
// routine replaced or stopped runs no action. Durations of 0, below 0 or NaN set the goal at
// once.
class ColorAnimationHandler final : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "ColorAnimationHandler";
  using Action = std::function<void(platform::Component*)>;
  using Curve = std::optional<platform::AnimationCurve>;

  // The handler of the current engine; null before one woke or once it is gone.
  static ColorAnimationHandler* Instance();

  // Fades the alpha to min(alpha, each Renderable's UpperBound) from where each one stands; the
  // curve (given the elapsed fraction of duration) shapes the timing, its result clamped to
  // [0, 1]. With destroy the target's object is destroyed when the fade reaches its end.
  platform::RoutineHandle AnimateAlpha(platform::Component& target, float alpha, float duration, bool animateChildren,
                                       bool destroy, float initialDelay, Curve animationCurve, Action action);
  // Moves r, g and b to color's; each Renderable's alpha is read afresh at every step and kept,
  // so a fade may run alongside.
  platform::RoutineHandle AnimateColor(platform::Component& target, platform::Color color, float duration,
                                       bool animateChildren, bool destroy, float initialDelay, Action action);
  // Stops and forgets the target's running fade (colour change); the colours stay where they are.
  void StopAlphaAnimations(const platform::Component& component);
  void StopColorAnimations(const platform::Component& component);

  // The routine running for the target, or an empty handle.
  platform::RoutineHandle CurrentAlphaAnimation(const platform::Component& component) const;
  platform::RoutineHandle CurrentColorAnimation(const platform::Component& component) const;

  // Becomes the engine's handler and hides its object, or, when one exists, destroys its object.
  void Awake() override;

 private:
  struct Running {
    platform::Handle<platform::Component> target;  // a destroyed target matches no live one
    platform::RoutineHandle routine;
    std::uint64_t serial;  // lets a routine that ends remove its own entry and no other
  };
  enum class Kind { Alpha, Color };
  struct Painted {
    platform::Handle<Renderable> renderable;
    platform::Color start;
  };
  struct Params {
    Kind kind;
    platform::Color goal;  // the alpha in goal.a for a fade, r, g and b for a colour change
    float duration;
    bool animateChildren;
    bool destroy;
    float initialDelay;
    Curve curve;
    Action action;
    std::uint64_t serial = 0;
  };

  std::vector<Running>& Map(Kind kind) { return kind == Kind::Alpha ? currentAlphaAnimations : currentColorAnimations; }
  platform::RoutineHandle Launch(platform::Component& target, Params params);
  static void Stop(std::vector<Running>& map, const platform::Component& component, ColorAnimationHandler& host);
  static platform::RoutineHandle Find(const std::vector<Running>& map, const platform::Component& component);
  platform::Routine Animate(platform::Handle<platform::Component> target, Params params);
  void Collect(platform::Component& target, bool animateChildren, std::vector<Painted>& out);

  // Few targets fade at once, so flat lists beat maps here.
  std::vector<Running> currentAlphaAnimations;
  std::vector<Running> currentColorAnimations;
  std::vector<Renderable*> found;  // scratch of the target search, kept for its capacity
  std::uint64_t lastSerial = 0;
};

}  // namespace Utilities::AlphaAnimation

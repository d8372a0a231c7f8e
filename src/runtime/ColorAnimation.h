#pragma once

#include "platform/AnimationCurve.h"
#include "platform/Component.h"
#include "platform/Routine.h"
#include "runtime/ColorAnimationHandler.h"

#include <concepts>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace Utilities::AlphaAnimation {

// Fades a component, and every Renderable on its object and below it (active or not), to an
// alpha in a given time, then calls postExecuteAction with the target: null when the target has
// gone meanwhile. Each call returns the handle of the started routine and replaces the target's
// running fade, whose action then never runs. The timing rules are ColorAnimationHandler's.
// Colour changes are started on Handler() directly.
//
// T is any component type; the action's argument is typed as the target.
class ColorAnimation {
 public:
  template <typename T>
  using Action = std::type_identity_t<std::function<void(T*)>>;

  ColorAnimation() = delete;

  // The handler of this engine: the cached one while it lives, else one already in the scene,
  // else one on a new object made for it.
  static ColorAnimationHandler& Handler();

  // At once (the action still waits for the next frame).
  template <typename T>
  static platform::RoutineHandle AnimateAlpha(T& target, float destinationAlpha, Action<T> postExecuteAction = {}) {
    return Start(target, destinationAlpha, 0, false, 0, std::nullopt, Wrap<T>(std::move(postExecuteAction)));
  }
  template <typename T>
  static platform::RoutineHandle AnimateAlpha(T& target, float destinationAlpha, float duration,
                                              Action<T> postExecuteAction = {}) {
    return Start(target, destinationAlpha, duration, false, 0, std::nullopt, Wrap<T>(std::move(postExecuteAction)));
  }
  // Only a true bool selects this form, so a lambda or a number is never taken for `destroy`.
  template <typename T, typename Destroy>
  requires std::same_as<Destroy, bool>
  static platform::RoutineHandle AnimateAlpha(T& target, float destinationAlpha, float duration, Destroy destroy,
                                              float initialDelay = 0, Action<T> postExecuteAction = {}) {
    return Start(target, destinationAlpha, duration, destroy, initialDelay, std::nullopt,
                 Wrap<T>(std::move(postExecuteAction)));
  }
  template <typename T>
  static platform::RoutineHandle AnimateAlpha(T& target, float destinationAlpha, float duration, float initialDelay,
                                              Action<T> postExecuteAction = {}) {
    return Start(target, destinationAlpha, duration, false, initialDelay, std::nullopt,
                 Wrap<T>(std::move(postExecuteAction)));
  }
  template <typename T>
  static platform::RoutineHandle AnimateAlpha(T& target, float destinationAlpha, float duration,
                                              const platform::AnimationCurve& curve, Action<T> postExecuteAction = {}) {
    return Start(target, destinationAlpha, duration, false, 0, curve, Wrap<T>(std::move(postExecuteAction)));
  }

  // Stop and forget the component's running fade (colour change); colours stay where they are
  // and no action runs.
  static void StopAllAlphaAnimations(const platform::Component& component);
  static void StopAllColorAnimations(const platform::Component& component);

 private:
  static platform::RoutineHandle Start(platform::Component& target, float alpha, float duration, bool destroy,
                                       float initialDelay, ColorAnimationHandler::Curve curve,
                                       ColorAnimationHandler::Action action);

  template <typename T>
  static ColorAnimationHandler::Action Wrap(std::function<void(T*)> action) {
    static_assert(std::is_base_of_v<platform::Component, T>, "ColorAnimation animates components");
    if (!action) return {};
    if constexpr (std::is_same_v<T, platform::Component>) {
      return action;
    } else {
      return [action = std::move(action)](platform::Component* target) { action(static_cast<T*>(target)); };
    }
  }
};

}  // namespace Utilities::AlphaAnimation

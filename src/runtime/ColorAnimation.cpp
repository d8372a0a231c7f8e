/*
 * Finds or creates the engine's shared ColorAnimationHandler and forwards fades and stop requests
 * to it. The templates in the header all end in Start, which is the step that may create the
 * handler.
 */
#include "runtime/ColorAnimation.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"

#include <utility>

namespace Utilities::AlphaAnimation {
namespace {

// A handle can still lead to a handler whose object is already destroyed, so a null check alone is
// not enough.
bool Usable(const ColorAnimationHandler* handler) { return handler && !handler->Object().IsDestroyed(); }

}  // namespace

ColorAnimationHandler& ColorAnimation::Handler() {
  // The handler keeps the engine's one instance itself; that is the cache.
  if (ColorAnimationHandler* cached = ColorAnimationHandler::Instance(); Usable(cached)) return *cached;
  // Starting a fade needs a current engine, whereas the stop calls accept having none.
  platform::Engine& engine = *platform::Engine::Current();
  // The scene is searched before anything is created, because a second handler would destroy its
  // own object in Awake.
  ColorAnimationHandler* handler = engine.GetScene().FindObjectOfType<ColorAnimationHandler>();
  if (!Usable(handler)) handler = &engine.CreateObject("Color Animation Handler").AddComponent<ColorAnimationHandler>();
  return *handler;
}

platform::RoutineHandle ColorAnimation::Start(platform::Component& target, float alpha, float duration, bool destroy,
                                              float initialDelay, ColorAnimationHandler::Curve curve,
                                              ColorAnimationHandler::Action action) {
  // The fixed true is animateChildren.
  return Handler().AnimateAlpha(target, alpha, duration, true, destroy, initialDelay, std::move(curve),
                                std::move(action));
}

// Without a handler nothing runs, so there is nothing to stop and none is made for it.
void ColorAnimation::StopAllAlphaAnimations(const platform::Component& component) {
  if (ColorAnimationHandler* handler = ColorAnimationHandler::Instance()) handler->StopAlphaAnimations(component);
}

void ColorAnimation::StopAllColorAnimations(const platform::Component& component) {
  if (ColorAnimationHandler* handler = ColorAnimationHandler::Instance()) handler->StopColorAnimations(component);
}

}  // namespace Utilities::AlphaAnimation

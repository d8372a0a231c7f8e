#include "runtime/ColorAnimationHandler.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "runtime/Renderable.h"

#include <algorithm>
#include <utility>

namespace Utilities::AlphaAnimation {
namespace {

// Per engine, so a fresh engine (a new test world) never sees the handler of an old one.
struct HandlerState {
  platform::Handle<ColorAnimationHandler> instance;
};

bool Usable(const ColorAnimationHandler* handler) { return handler && !handler->Object().IsDestroyed(); }

bool Exists(const platform::Handle<platform::Component>& target) {
  const platform::Component* component = target.Get();
  return component && !component->Object().IsDestroyed();
}

// Exactly `to` at the end, where the formula can land an ulp away.
float Blend(float from, float to, float t) { return t >= 1 ? to : from + (to - from) * t; }

float Progress(float time, float duration, const ColorAnimationHandler::Curve& curve) {
  if (!(duration > 0)) return 1;
  const float s = time / duration;
  return std::clamp(curve ? curve->Evaluate(s) : s, 0.0f, 1.0f);
}

}  // namespace

ColorAnimationHandler* ColorAnimationHandler::Instance() {
  platform::Engine* engine = platform::Engine::Current();
  return engine ? engine->State<HandlerState>().instance.Get() : nullptr;
}

// The game has a single scene for the whole run, so the handler outlives every target simply by
// never being destroyed; there is no scene load for it to survive.
void ColorAnimationHandler::Awake() {
  HandlerState& state = GetEngine().State<HandlerState>();
  if (ColorAnimationHandler* current = state.instance.Get(); current != this && Usable(current)) {
    GetEngine().Destroy(Object());
    return;
  }
  state.instance = this;
  Object().SetHidden(true);
}

platform::RoutineHandle ColorAnimationHandler::AnimateAlpha(platform::Component& target, float alpha, float duration,
                                                            bool animateChildren, bool destroy, float initialDelay,
                                                            Curve animationCurve, Action action) {
  return Launch(target, Params{Kind::Alpha, platform::Color{1, 1, 1, alpha}, duration, animateChildren, destroy,
                               initialDelay, std::move(animationCurve), std::move(action)});
}

platform::RoutineHandle ColorAnimationHandler::AnimateColor(platform::Component& target, platform::Color color,
                                                            float duration, bool animateChildren, bool destroy,
                                                            float initialDelay, Action action) {
  return Launch(target, Params{Kind::Color, color, duration, animateChildren, destroy, initialDelay, std::nullopt,
                               std::move(action)});
}

void ColorAnimationHandler::StopAlphaAnimations(const platform::Component& component) {
  Stop(currentAlphaAnimations, component, *this);
}

void ColorAnimationHandler::StopColorAnimations(const platform::Component& component) {
  Stop(currentColorAnimations, component, *this);
}

platform::RoutineHandle ColorAnimationHandler::CurrentAlphaAnimation(const platform::Component& component) const {
  return Find(currentAlphaAnimations, component);
}

platform::RoutineHandle ColorAnimationHandler::CurrentColorAnimation(const platform::Component& component) const {
  return Find(currentColorAnimations, component);
}

platform::RoutineHandle ColorAnimationHandler::Launch(platform::Component& target, Params params) {
  std::vector<Running>& map = Map(params.kind);
  Stop(map, target, *this);
  // Entries of routines that ended some other way (their host was switched off, a step threw).
  std::erase_if(map, [](const Running& r) { return !r.routine.IsRunning(); });
  const std::uint64_t serial = params.serial = ++lastSerial;
  const platform::RoutineHandle routine = StartCoroutine(Animate(&target, std::move(params)));
  // The first step never ends the routine, so the entry is in place before it can finish.
  if (routine.IsRunning()) map.push_back({&target, routine, serial});
  return routine;
}

void ColorAnimationHandler::Stop(std::vector<Running>& map, const platform::Component& component,
                                 ColorAnimationHandler& host) {
  const auto it = std::find_if(map.begin(), map.end(), [&](const Running& r) { return r.target.Get() == &component; });
  if (it == map.end()) return;
  const platform::RoutineHandle routine = it->routine;
  map.erase(it);
  host.StopCoroutine(routine);
}

platform::RoutineHandle ColorAnimationHandler::Find(const std::vector<Running>& map,
                                                    const platform::Component& component) {
  for (const Running& r : map)
    if (r.target.Get() == &component) return r.routine;
  return {};
}

void ColorAnimationHandler::Collect(platform::Component& target, bool animateChildren, std::vector<Painted>& out) {
  found.clear();
  if (animateChildren)
    target.Object().GetComponentsInChildren(found);
  else if (Renderable* renderable = target.Object().GetComponent<Renderable>())
    found.push_back(renderable);
  out.reserve(found.size());
  for (Renderable* renderable : found) out.push_back({renderable, renderable->GetColor()});
}

// Parameters are copied into the routine; the target and its Renderables are re-checked after
// every wait because any of them may be destroyed between frames.
platform::Routine ColorAnimationHandler::Animate(platform::Handle<platform::Component> target, Params params) {
  const platform::Clock& clock = GetEngine().Time();
  const float duration = params.duration > 0 ? params.duration : 0;  // NaN included: it would never end
  bool switchedOff = false;
  std::vector<Painted> painted;

  if (params.initialDelay > 0) co_await platform::Seconds{params.initialDelay};
  const bool gone = !Exists(target);
  if (!gone) {
    Collect(*target.Get(), params.animateChildren, painted);
    // The delay is a wait like every other; without one the first step runs even on an object
    // switched off, so one activated in the same frame fades normally.
    switchedOff = params.initialDelay > 0 && !target->Object().ActiveSelf();
  }

  const auto paint = [&](float t) {
    for (const Painted& p : painted) {
      Renderable* renderable = p.renderable.Get();
      if (!renderable) continue;
      platform::Color color = renderable->GetColor();
      if (params.kind == Kind::Alpha) {
        color.a = Blend(p.start.a, std::min(params.goal.a, renderable->UpperBound()), t);
      } else {
        color.r = Blend(p.start.r, params.goal.r, t);
        color.g = Blend(p.start.g, params.goal.g, t);
        color.b = Blend(p.start.b, params.goal.b, t);
      }
      renderable->SetColor(color);
    }
  };

  if (!gone && !switchedOff) {
    float time = 0;
    for (;;) {
      time = std::min(time + clock.DeltaTime(), duration);
      paint(Progress(time, duration, params.curve));
      co_await platform::NextFrame{};
      if (!Exists(target)) break;
      if (!target->Object().ActiveSelf()) {
        switchedOff = true;
        break;
      }
      if (time >= duration) {
        if (params.destroy) GetEngine().Destroy(target->Object());
        break;
      }
    }
  }
  if (switchedOff) paint(1);

  std::vector<Running>& map = Map(params.kind);
  std::erase_if(map, [&](const Running& r) { return r.serial == params.serial; });
  if (params.action) params.action(target.Get());
}

}  // namespace Utilities::AlphaAnimation

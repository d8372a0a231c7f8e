/*
 * Drives two pictures by fading their alpha, either both together through the lamp itself or one
 * at a time through SpriteFade. Flashing is an endless routine whose handle also serves as the
 * state that IsFlickering reports. StartFlashing and Stop therefore end the routine and clear the
 * handle together, and both stop a fade of the "on" picture before they change that picture
 * directly.
 */
#include "transport/Lamp.h"

#include "platform/SceneObject.h"
#include "platform/data/DataIssues.h"
#include "platform/render/SpriteRenderer.h"
#include "runtime/ColorAnimation.h"
#include "transport/SpriteFade.h"

namespace Game {

using Utilities::AlphaAnimation::ColorAnimation;

namespace {
// Walks up the parents, so any depth counts; an object is not below itself, which is why Validate
// tests for the same object separately.
bool IsBelow(const platform::SceneObject& object, const platform::SceneObject& ancestor) {
  for (const platform::SceneObject* o = object.Parent(); o; o = o->Parent())
    if (o == &ancestor) return true;
  return false;
}
}  // namespace

void Lamp::Validate(platform::DataIssues& issues) const {
  const platform::SpriteRenderer* on = lampOn.Get();
  const platform::SpriteRenderer* off = lampOff.Get();
  if (on && off) {
    if (&on->Object() == &off->Object())
      issues.Add("lampOn", "the \"on\" and \"off\" pictures must be on different objects");
    else if (IsBelow(on->Object(), off->Object()) || IsBelow(off->Object(), on->Object()))
      issues.Add("lampOn", "neither picture may lie below the other: a fade of one would paint both");
  }
  // Negating the comparison makes NaN fail too, which a plain "< 0" test would let through.
  if (!(changeLampStateTime >= 0)) issues.Add("changeLampStateTime", "must be 0 or more seconds");
  if (!(lampStateTime >= 0)) issues.Add("lampStateTime", "must be 0 or more seconds");
}

void Lamp::SetPictures(platform::SpriteRenderer* on, platform::SpriteRenderer* off) {
  lampOn = on;
  lampOff = off;
}

void Lamp::SetTimes(float changeStateTime, float stateTime) {
  changeLampStateTime = changeStateTime;
  lampStateTime = stateTime;
}

void Lamp::Awake() {
  if (platform::SpriteRenderer* on = lampOn.Get()) {
    SetSpriteAlpha(*on, 0);
    on->SetEnabled(false);
  }
}

void Lamp::SetActive(bool isEnabled, float time) {
  if (isEnabled) {
    Object().SetActive(true);
    // Replaces a fade-out still running, so its hiding action never comes.
    ColorAnimation::AnimateAlpha(*this, 0.0f);
    if (platform::SpriteRenderer* off = lampOff.Get()) ColorAnimation::AnimateAlpha(SpriteFade(*off), 1.0f, time);
    return;
  }
  // Fades of single pictures would otherwise go on painting under the fade of the whole lamp.
  if (platform::SpriteRenderer* off = lampOff.Get()) ColorAnimation::StopAllAlphaAnimations(SpriteFade(*off));
  if (platform::SpriteRenderer* on = lampOn.Get()) ColorAnimation::StopAllAlphaAnimations(SpriteFade(*on));
  // The fade ends later, so the action is handed the lamp and checks it for null instead of
  // relying on a captured pointer. Until then the lamp's object stays active, or the fade would
  // not be seen.
  ColorAnimation::AnimateAlpha(*this, 0.0f, time, [](Lamp* lamp) {
    if (!lamp) return;
    lamp->Stop();
    lamp->Object().SetActive(false);
  });
}

void Lamp::StartFlashing() {
  // Two loops would fight over the picture, and the first could never be stopped.
  if (lampFlickerRoutine) StopCoroutine(lampFlickerRoutine);
  lampFlickerRoutine = {};
  SetActive(true, 0);
  if (platform::SpriteRenderer* on = lampOn.Get()) {
    ColorAnimation::StopAllAlphaAnimations(SpriteFade(*on));
    // Flicker begins with a fade in, so the picture has to start from transparent even if the last
    // flash ended half lit.
    SetSpriteAlpha(*on, 0);
    on->SetEnabled(true);
  }
  lampFlickerRoutine = StartCoroutine(Flicker());
}

void Lamp::Stop() {
  if (lampFlickerRoutine) StopCoroutine(lampFlickerRoutine);
  lampFlickerRoutine = {};
  if (platform::SpriteRenderer* on = lampOn.Get()) {
    ColorAnimation::StopAllAlphaAnimations(SpriteFade(*on));
    // The alpha stays wherever the fade left it; StartFlashing resets it before the picture is
    // shown again.
    on->SetEnabled(false);
  }
}

platform::Routine Lamp::Flicker() {
  bool lit = false;
  for (;;) {
    if (platform::SpriteRenderer* on = lampOn.Get())
      ColorAnimation::AnimateAlpha(SpriteFade(*on), lit ? 0.0f : 1.0f, changeLampStateTime);
    lit = !lit;
    // The wait covers the fade as well as the hold. With 0.1 and 0.5 s a new fade starts every 0.6
    // s, and a full cycle of on and off takes 1.2 s.
    co_await platform::Seconds{changeLampStateTime + lampStateTime};
  }
}

}  // namespace Game

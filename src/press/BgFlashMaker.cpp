/*
 * Blends one colour, the camera's background or else the sprite's tint, from its resting value to
 * a peak and back, one step a frame. Awake has to run first, because it stores the resting colour
 * that a flash starts from and returns to. runningFlash tells MakeFlash and OnDisable whether
 * there is a flash to cut short.
 */
#include "press/BgFlashMaker.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>

namespace Game::Press {

using platform::Color;

namespace {
Color Times(Color c, float m) { return {c.r * m, c.g * m, c.b * m, c.a * m}; }
}  // namespace

void BgFlashMaker::Configure(Color flashColor, float flashAppearTime, float flashDisappearTime) {
  this->flashColor = flashColor;
  this->flashAppearTime = flashAppearTime;
  this->flashDisappearTime = flashDisappearTime;
}

void BgFlashMaker::Awake() {
  cameraComponent = GetComponent<platform::Camera>();
  spriteRenderer = GetComponent<platform::SpriteRenderer>();
  if (!cameraComponent && !spriteRenderer)
    platform::Log::Warning("BgFlashMaker on \"{}\": no camera or sprite on this object; nothing will flash.",
                           Object().Name());
  defaultColor = CurrentColor();
}

Color BgFlashMaker::CurrentColor() const {
  if (const platform::Camera* camera = cameraComponent.Get()) return camera->BackgroundColor();
  if (const platform::SpriteRenderer* sprite = spriteRenderer.Get()) return sprite->GetColor();
  return defaultColor;
}

void BgFlashMaker::SetColor(Color color) {
  if (platform::Camera* camera = cameraComponent.Get())
    camera->SetBackgroundColor(color);
  else if (platform::SpriteRenderer* sprite = spriteRenderer.Get())
    sprite->SetColor(color);
}

void BgFlashMaker::MakeFlash(float colorMultiplier) {
  if (runningFlash) StopCoroutine(runningFlash);
  runningFlash = {};
  if (!IsActiveAndEnabled()) return;
  runningFlash = StartCoroutine(Flash(Times(flashColor, colorMultiplier)));
}

void BgFlashMaker::OnDisable() {
  // The routine will not reach its own last step, so the resting colour is put back here.
  if (runningFlash) SetColor(defaultColor);
  runningFlash = {};
}

platform::Routine BgFlashMaker::Flash(Color peak) {
  const platform::Clock& clock = GetEngine().Time();
  float elapsed = 0;
  while (elapsed < flashAppearTime) {
    elapsed += clock.DeltaTime();
    // With an appear time of 0.05 and frames of 0.02 the blend goes 0.4, 0.8, then 1.2 clamped to
    // 1. A time of 0 skips the loop, so nothing is divided by it.
    SetColor(Color::Lerp(defaultColor, peak, std::clamp(elapsed / flashAppearTime, 0.0f, 1.0f)));
    co_await platform::NextFrame{};
  }
  SetColor(peak);
  // Holds the peak for a frame even when both times are 0. It also makes the routine suspend at
  // least once, so MakeFlash stores the handle before the last line clears it.
  co_await platform::NextFrame{};
  elapsed = 0;
  while (elapsed < flashDisappearTime) {
    elapsed += clock.DeltaTime();
    SetColor(Color::Lerp(peak, defaultColor, std::clamp(elapsed / flashDisappearTime, 0.0f, 1.0f)));
    co_await platform::NextFrame{};
  }
  SetColor(defaultColor);
  runningFlash = {};
}

}  // namespace Game::Press

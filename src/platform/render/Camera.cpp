/*
 * Converts points between world, viewport and screen space for an orthographic view, and finds the
 * main camera among those registered with the engine's RenderWorld. Enabling a camera registers it
 * and disabling removes it, which is what limits Main to enabled ones. Screen conversions pass
 * through viewport space, so the camera's position and size enter the arithmetic only there.
 */
#include "platform/render/Camera.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/render/RenderWorld.h"

namespace platform {

Camera* Camera::Main(Engine& engine) {
  const auto cameras = RenderWorld::Of(engine).Cameras();
  for (Camera* c : cameras)
    if (c->Object().CompareTag("MainCamera")) return c;
  return cameras.size() == 1 ? cameras.front() : nullptr;
}

void Camera::OnEnable() { RenderWorld::Of(GetEngine()).Add(*this); }
void Camera::OnDisable() { RenderWorld::Of(GetEngine()).Remove(*this); }

PixelSize Camera::ScreenSize() const { return RenderWorld::Of(GetEngine()).ScreenSize(); }

float Camera::Aspect() const {
  // The casts keep the fraction: 1920 x 1080 gives about 1.78, where integer division would give
  // 1.
  const PixelSize s = ScreenSize();
  return static_cast<float>(s.width) / static_cast<float>(s.height);
}

float Camera::PixelsPerUnit() const {
  // A screen 1080 pixels high with size 5 gives 1080 / 10 = 108.
  return orthographicSize > 0 ? static_cast<float>(ScreenSize().height) / (2 * orthographicSize) : 0;
}

Rect Camera::VisibleWorldRect() const {
  const Vector3 p = Object().GetTransform().Position();
  return Rect::FromCenter({p.x, p.y}, {2 * orthographicSize * Aspect(), 2 * orthographicSize});
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector3 p = Object().GetTransform().Position();
  const float halfHeight = orthographicSize;
  const float halfWidth = orthographicSize * Aspect();
  // A view without height would divide by zero below, so every point lands at its centre.
  if (halfHeight <= 0) return {0.5f, 0.5f, world.z - p.z};
  // With size 5 and the camera at y 0, world y 2.5 gives 0.5 + 2.5 / 10 = 0.75.
  return {0.5f + (world.x - p.x) / (2 * halfWidth), 0.5f + (world.y - p.y) / (2 * halfHeight), world.z - p.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  const Vector3 p = Object().GetTransform().Position();
  const float halfHeight = orthographicSize;
  const float halfWidth = orthographicSize * Aspect();
  return {p.x + (viewport.x - 0.5f) * 2 * halfWidth, p.y + (viewport.y - 0.5f) * 2 * halfHeight, p.z + viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Vector3 v = WorldToViewportPoint(world);
  const PixelSize s = ScreenSize();
  return {v.x * static_cast<float>(s.width), v.y * static_cast<float>(s.height), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const PixelSize s = ScreenSize();
  return ViewportToWorldPoint(
      {screen.x / static_cast<float>(s.width), screen.y / static_cast<float>(s.height), screen.z});
}

}  // namespace platform

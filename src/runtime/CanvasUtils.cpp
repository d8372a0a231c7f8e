/*
 * Projects world positions through the main camera onto a canvas that has no other canvas above
 * it.
 */
#include "runtime/CanvasUtils.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

#include <stdexcept>

namespace Utilities {

platform::Vector2 CanvasUtils::CanvasSize(const platform::ui::Canvas& canvas) { return canvas.ScreenSize(); }

bool CanvasUtils::IsOverlay(const platform::ui::Canvas& canvas) {
  // The walk starts at the parent, so the canvas does not count itself, and it goes up to the root
  // because the outer canvas may be several levels above.
  for (const platform::SceneObject* o = canvas.Object().Parent(); o; o = o->Parent())
    if (o->GetComponent<platform::ui::Canvas>()) return false;
  return true;
}

platform::Vector3 CanvasUtils::PositionInCanvas(platform::Vector3 position, const platform::ui::Canvas& canvas) {
  if (!IsOverlay(canvas)) throw std::logic_error("Canvas must be Overlay.");
  const platform::Camera* camera = platform::Camera::Main(canvas.GetEngine());
  if (!camera) throw std::runtime_error("No main camera to project a world position into the canvas.");
  // A viewport point of (0.5, 0.25) on a canvas of 800 by 600 gives (400, 150, 0).
  const platform::Vector3 viewport = camera->WorldToViewportPoint(position);
  const platform::Vector2 size = CanvasSize(canvas);
  return {viewport.x * size.x, viewport.y * size.y, 0};
}

platform::Vector3 CanvasUtils::PositionInCanvas(const platform::SceneObject& object,
                                                const platform::ui::Canvas& canvas) {
  return PositionInCanvas(object.GetTransform().Position(), canvas);
}

}  // namespace Utilities

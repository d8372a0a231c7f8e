/*
 * Fixes the projection for one camera and passes quads to the batch in output pixels. Begin comes
 * before any drawing, since AddQuad and SetClip use the scale, origin and content area it stores.
 */
#include "platform/render/DrawContext.h"

#include "platform/SceneObject.h"
#include "platform/render/Camera.h"

namespace platform {

void DrawContext::Begin(const Camera& camera, const PixelRect& area) {
  // Sends out triangles still waiting from an earlier camera before the batch starts again.
  Flush();
  content = area;
  const float ortho = camera.OrthographicSize();
  pixelsPerUnit = ortho > 0 ? static_cast<float>(area.height) / (2 * ortho) : 0;
  const Vector3 p = camera.Object().GetTransform().Position();
  cameraX = p.x;
  cameraY = p.y;
  originX = static_cast<float>(area.x) + static_cast<float>(area.width) / 2;
  originY = static_cast<float>(area.y) + static_cast<float>(area.height) / 2;
  batch.Begin(backend);
  // Drops any earlier clip; content must already be set.
  SetClip(nullptr);
}

void DrawContext::AddQuad(TextureId texture, const Vector3 (&corners)[4], Rgba8 color, float u0, float v0, float u1,
                          float v1) {
  Vector2 p[4];
  for (int k = 0; k < 4; ++k) p[k] = ToOutput(corners[k]);
  batch.AddQuad(texture, p, color, u0, v0, u1, v1);
}

void DrawContext::SetClip(const PixelRect* rect) { batch.SetClip(rect ? *rect : content); }

}  // namespace platform

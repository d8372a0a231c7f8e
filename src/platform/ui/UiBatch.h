#pragma once

#include "platform/Math.h"
#include "platform/render/Rect.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/TriangleBatch.h"

#include <optional>
#include <vector>

namespace platform::ui {

// The interface's triangles on their way to the backend: screen points in, output pixels out.
// Consecutive primitives with the same texture and clip go to the backend as one call; the
// buffers keep their capacity, so steady frames do not allocate.
class UiBatch {
 public:
  // Draws into the content area of the output, which shows `points` screen points.
  void Begin(RenderBackend& backend, const PixelRect& content, Vector2 points);
  void End();

  Vector2 ToOutput(Vector2 screen) const { return {originX + screen.x * scaleX, originY - screen.y * scaleY}; }
  float PixelsPerPoint() const { return scaleY; }

  // Room for one primitive; indices count from `first`. Valid until the next Reserve.
  using Space = TriangleBatch::Space;
  Space Reserve(TextureId texture, int vertexCount, int indexCount) {
    return batch.Reserve(texture, vertexCount, indexCount);
  }
  // A quad from screen corners lower-left, lower-right, upper-right, upper-left; (u0, v0) is the
  // texture coordinate of the upper-left corner, (u1, v1) of the lower-right.
  void AddQuad(TextureId texture, const Vector2 (&corners)[4], Rgba8 color, float u0 = 0, float v0 = 0, float u1 = 1,
               float v1 = 1);
  // Limits what follows to a screen rectangle (null: the content area).
  void SetClip(const Rect* screen);
  int DrawCalls() const { return batch.DrawCalls(); }

 private:
  PixelRect content;
  float originX = 0, originY = 0, scaleX = 1, scaleY = 1;
  TriangleBatch batch;
};

}  // namespace platform::ui

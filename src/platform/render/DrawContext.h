#pragma once

#include "platform/Math.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/TriangleBatch.h"

#include <optional>
#include <vector>

namespace platform {

class Camera;
class RenderWorld;

// One camera's view of the frame as drawables see it: world-to-pixel projection and a batch of
// triangles. Consecutive primitives with the same texture and clip go to the backend as one
// call. The buffers keep their capacity, so steady frames do not allocate.
class DrawContext {
 public:
  DrawContext(RenderBackend& backend, RenderWorld& world) : backend(backend), world(world) {}

  // Starts drawing for a camera into the content area (output pixels).
  void Begin(const Camera& camera, const PixelRect& content);
  void End() { Flush(); }

  RenderWorld& World() const { return world; }
  float PixelsPerUnit() const { return pixelsPerUnit; }
  // A world point in output pixels (y down); depth is ignored (orthographic view).
  Vector2 ToOutput(Vector3 world) const {
    return {originX + (world.x - cameraX) * pixelsPerUnit, originY - (world.y - cameraY) * pixelsPerUnit};
  }

  // Room for one primitive: vertexCount vertices and indexCount indices, the indices counted
  // from `first` (the batch index of the first new vertex). Valid until the next Reserve.
  using Space = TriangleBatch::Space;
  Space Reserve(TextureId texture, int vertexCount, int indexCount) {
    return batch.Reserve(texture, vertexCount, indexCount);
  }
  // A textured or plain quad from world corners given counter-clockwise from the bottom-left;
  // (u0, v0) is the texture coordinate of the top-left corner, (u1, v1) of the bottom-right.
  void AddQuad(TextureId texture, const Vector3 (&corners)[4], Rgba8 color, float u0 = 0, float v0 = 0, float u1 = 1,
               float v1 = 1);

  // Limits what follows to rect (output pixels); null: the content area.
  void SetClip(const PixelRect* rect);
  void Flush() { batch.Flush(); }
  int DrawCalls() const { return batch.DrawCalls(); }
  void ResetDrawCalls() { batch.ResetDrawCalls(); }

 private:
  RenderBackend& backend;
  RenderWorld& world;
  PixelRect content;
  float pixelsPerUnit = 1, cameraX = 0, cameraY = 0, originX = 0, originY = 0;
  TriangleBatch batch;
};

}  // namespace platform

#pragma once

#include "platform/Math.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/TexturePages.h"

#include <optional>
#include <vector>

namespace platform {

// Triangles on their way to a backend, in output pixels. Consecutive primitives with the same
// texture and clip go to the backend as one call, pictures of one page of the backend's
// TexturePages included, and small plain colour too (drawn from a white pixel of a page); the
// buffers keep their capacity, so steady frames do not allocate. The world's draw context and the
// interface both draw through one.
class TriangleBatch {
 public:
  // Room for one primitive: vertexCount vertices and indexCount indices, the indices counted
  // from `first` (the batch index of the first new vertex). Valid until the next Reserve.
  // Texture coordinates are written within the texture given, a page's picture too.
  struct Space {
    Vertex* vertices;
    int* indices;
    int first;
  };

  // Starts a pass on a backend; the clip is unknown until the first SetClip.
  void Begin(RenderBackend& target);
  Space Reserve(TextureId texture, int vertexCount, int indexCount);
  // A quad from output corners given lower-left, lower-right, upper-right, upper-left (as seen
  // on screen); (u0, v0) is the texture coordinate of the upper-left corner, (u1, v1) of the
  // lower-right.
  void AddQuad(TextureId texture, const Vector2 (&corners)[4], Rgba8 color, float u0, float v0, float u1, float v1);
  // Later primitives are limited to rect; a change of clip flushes what came before.
  void SetClip(const PixelRect& rect);
  void Flush();

  int DrawCalls() const { return drawCalls; }
  void ResetDrawCalls() { drawCalls = 0; }

 private:
  // Moves the texture coordinates of the last primitive into its picture's place on the page.
  void PlacePending();
  // Hands what came before the last primitive to the backend, then the last one, plain.
  void DrawPendingApart();

  RenderBackend* backend = nullptr;
  std::optional<PixelRect> clip;
  TextureId batchTexture = 0;
  TextureRegion pending;        // of the last primitive, whose vertices from pendingFrom on
  std::size_t pendingFrom = 0;  // are not placed yet
  std::size_t pendingIndexFrom = 0;
  bool pendingPlain = false;  // plain colour drawn from a white pixel
  std::vector<Vertex> vertices;
  std::vector<int> indices;
  int drawCalls = 0;
};

}  // namespace platform

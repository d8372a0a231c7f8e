#include "platform/render/DrawContext.h"

#include "platform/SceneObject.h"
#include "platform/render/Camera.h"

#include <cmath>

namespace platform {

void DrawContext::Begin(const Camera& camera, const PixelRect& area) {
  Flush();
  content = area;
  const float ortho = camera.OrthographicSize();
  pixelsPerUnit = ortho > 0 ? static_cast<float>(area.height) / (2 * ortho) : 0;
  const Vector3 p = camera.Object().GetTransform().Position();
  cameraX = p.x;
  cameraY = p.y;
  originX = static_cast<float>(area.x) + static_cast<float>(area.width) / 2;
  originY = static_cast<float>(area.y) + static_cast<float>(area.height) / 2;
  clip.reset();
  SetClip(nullptr);
}

DrawContext::Space DrawContext::Reserve(TextureId texture, int vertexCount, int indexCount) {
  if (texture != batchTexture) {
    Flush();
    batchTexture = texture;
  }
  const std::size_t v = vertices.size();
  const std::size_t i = indices.size();
  vertices.resize(v + static_cast<std::size_t>(vertexCount));
  indices.resize(i + static_cast<std::size_t>(indexCount));
  return {vertices.data() + v, indices.data() + i, static_cast<int>(v)};
}

void DrawContext::AddQuad(TextureId texture, const Vector3 (&corners)[4], Rgba8 color, float u0, float v0, float u1,
                          float v1) {
  Vector2 p[4];
  for (int k = 0; k < 4; ++k) p[k] = ToOutput(corners[k]);
  const float us[4] = {u0, u1, u1, u0};
  const float vs[4] = {v1, v1, v0, v0};
  // SDL's software renderer redraws two triangles sharing an edge of an upright rectangle as a
  // rectangle copy, which cannot turn the texture a quarter: a quad whose texture x runs
  // vertically gets corners of its own per triangle, so it stays triangles.
  const bool quarterTurn = std::abs(p[1].y - p[0].y) > std::abs(p[1].x - p[0].x);
  static constexpr int shared[6] = {0, 1, 2, 0, 2, 3};
  const int vertexCount = quarterTurn ? 6 : 4;
  const Space s = Reserve(texture, vertexCount, 6);
  for (int k = 0; k < vertexCount; ++k) {
    const int corner = quarterTurn ? shared[k] : k;
    s.vertices[k] = {p[corner].x, p[corner].y, color, us[corner], vs[corner]};
  }
  for (int k = 0; k < 6; ++k) s.indices[k] = s.first + (quarterTurn ? k : shared[k]);
}

void DrawContext::SetClip(const PixelRect* rect) {
  const PixelRect wanted = rect ? *rect : content;
  if (clip && *clip == wanted) return;
  Flush();
  clip = wanted;
  backend.SetClip(&wanted);
}

void DrawContext::Flush() {
  if (!indices.empty()) {
    backend.DrawGeometry(batchTexture, vertices, indices);
    ++drawCalls;
  }
  vertices.clear();
  indices.clear();
}

}  // namespace platform

#include "platform/ui/UiBatch.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

void UiBatch::Begin(RenderBackend& b, const PixelRect& area, Vector2 points) {
  backend = &b;
  content = area;
  scaleX = points.x > 0 ? static_cast<float>(area.width) / points.x : 1;
  scaleY = points.y > 0 ? static_cast<float>(area.height) / points.y : 1;
  originX = static_cast<float>(area.x);
  originY = static_cast<float>(area.y + area.height);
  drawCalls = 0;
  batchTexture = 0;
  clip.reset();
  SetClip(nullptr);
}

void UiBatch::End() {
  Flush();
  backend = nullptr;
}

UiBatch::Space UiBatch::Reserve(TextureId texture, int vertexCount, int indexCount) {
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

void UiBatch::AddQuad(TextureId texture, const Vector2 (&corners)[4], Rgba8 color, float u0, float v0, float u1,
                      float v1) {
  Vector2 p[4];
  for (int k = 0; k < 4; ++k) p[k] = ToOutput(corners[k]);
  const float us[4] = {u0, u1, u1, u0};
  const float vs[4] = {v1, v1, v0, v0};
  // SDL's software renderer draws two triangles that make an upright rectangle as one rectangle
  // copy, which cannot turn a texture a quarter; such a quad keeps separate triangles.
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

void UiBatch::SetClip(const Rect* screen) {
  PixelRect wanted = content;
  if (screen) {
    const Vector2 topLeft = ToOutput({screen->xMin, screen->yMax});
    const Vector2 bottomRight = ToOutput({screen->xMax, screen->yMin});
    const int x0 = std::max(static_cast<int>(std::lround(topLeft.x)), content.x);
    const int y0 = std::max(static_cast<int>(std::lround(topLeft.y)), content.y);
    const int x1 = std::min(static_cast<int>(std::lround(bottomRight.x)), content.x + content.width);
    const int y1 = std::min(static_cast<int>(std::lround(bottomRight.y)), content.y + content.height);
    wanted = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  }
  if (clip && *clip == wanted) return;
  Flush();
  clip = wanted;
  backend->SetClip(&wanted);
}

void UiBatch::Flush() {
  if (!indices.empty() && backend) {
    backend->DrawGeometry(batchTexture, vertices, indices);
    ++drawCalls;
  }
  vertices.clear();
  indices.clear();
}

}  // namespace platform::ui

#include "platform/render/TriangleBatch.h"

#include <cmath>

namespace platform {

void TriangleBatch::Begin(RenderBackend& target) {
  Flush();
  backend = &target;
  clip.reset();
  batchTexture = 0;
}

void TriangleBatch::PlacePending() {
  if (pending.Whole()) return;
  const float du = pending.u1 - pending.u0, dv = pending.v1 - pending.v0;
  for (std::size_t k = pendingFrom; k < vertices.size(); ++k) {
    vertices[k].u = pending.u0 + vertices[k].u * du;
    vertices[k].v = pending.v0 + vertices[k].v * dv;
  }
  pending = {};
}

TriangleBatch::Space TriangleBatch::Reserve(TextureId texture, int vertexCount, int indexCount) {
  PlacePending();
  TextureRegion region = backend ? backend->Pages().Resolve(texture) : TextureRegion{texture};
  // Plain colour from a page's white pixel joins the pictures around it in one call.
  if (texture == 0 && backend)
    if (const TextureRegion* white = backend->Pages().White(batchTexture)) region = *white;
  if (region.texture != batchTexture) {
    Flush();
    batchTexture = region.texture;
  }
  pending = region;
  pendingFrom = vertices.size();
  const std::size_t v = vertices.size();
  const std::size_t i = indices.size();
  vertices.resize(v + static_cast<std::size_t>(vertexCount));
  indices.resize(i + static_cast<std::size_t>(indexCount));
  return {vertices.data() + v, indices.data() + i, static_cast<int>(v)};
}

void TriangleBatch::AddQuad(TextureId texture, const Vector2 (&p)[4], Rgba8 color, float u0, float v0, float u1,
                            float v1) {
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

void TriangleBatch::SetClip(const PixelRect& rect) {
  if (clip && *clip == rect) return;
  Flush();
  clip = rect;
  if (backend) backend->SetClip(&rect);
}

void TriangleBatch::Flush() {
  PlacePending();
  if (!indices.empty() && backend) {
    backend->DrawGeometry(batchTexture, vertices, indices);
    ++drawCalls;
  }
  vertices.clear();
  indices.clear();
}

}  // namespace platform

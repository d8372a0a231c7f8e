#include "platform/render/TriangleBatch.h"

#include <algorithm>
#include <cmath>

namespace platform {

void TriangleBatch::Begin(RenderBackend& target) {
  Flush();
  backend = &target;
  clip.reset();
  batchTexture = 0;
}

namespace {
// Plain colour larger than this many pixels is drawn untextured in a call of its own: a software
// device pays for sampling a texture at every pixel, which costs more than the call it saves.
constexpr float LargePlain = 64 * 64;
}  // namespace

void TriangleBatch::PlacePending() {
  if (pending.Whole()) return;
  if (pendingPlain) {
    pendingPlain = false;
    float x0 = vertices[pendingFrom].x, x1 = x0, y0 = vertices[pendingFrom].y, y1 = y0;
    for (std::size_t k = pendingFrom + 1; k < vertices.size(); ++k) {
      x0 = std::min(x0, vertices[k].x), x1 = std::max(x1, vertices[k].x);
      y0 = std::min(y0, vertices[k].y), y1 = std::max(y1, vertices[k].y);
    }
    if (!((x1 - x0) * (y1 - y0) <= LargePlain)) {
      DrawPendingApart();
      return;
    }
  }
  const float du = pending.u1 - pending.u0, dv = pending.v1 - pending.v0;
  for (std::size_t k = pendingFrom; k < vertices.size(); ++k) {
    vertices[k].u = pending.u0 + vertices[k].u * du;
    vertices[k].v = pending.v0 + vertices[k].v * dv;
  }
  pending = {};
}

void TriangleBatch::DrawPendingApart() {
  // What came before on the page, then the plain primitive untextured; its indices count from
  // its own first vertex.
  pending = {};
  if (backend && pendingIndexFrom > 0) {
    backend->DrawGeometry(batchTexture, std::span(vertices).first(pendingFrom),
                          std::span(indices).first(pendingIndexFrom));
    ++drawCalls;
  }
  const int first = static_cast<int>(pendingFrom);
  for (std::size_t k = pendingIndexFrom; k < indices.size(); ++k) indices[k] -= first;
  if (backend) {
    backend->DrawGeometry(0, std::span(vertices).subspan(pendingFrom), std::span(indices).subspan(pendingIndexFrom));
    ++drawCalls;
  }
  vertices.clear();
  indices.clear();
  batchTexture = 0;
}

TriangleBatch::Space TriangleBatch::Reserve(TextureId texture, int vertexCount, int indexCount) {
  PlacePending();
  TextureRegion region = backend ? backend->Pages().Resolve(texture) : TextureRegion{texture};
  // Small plain colour from a page's white pixel joins the pictures around it in one call.
  bool plain = false;
  if (texture == 0 && backend && batchTexture != 0)
    if (const TextureRegion* white = backend->Pages().White(batchTexture)) {
      region = *white;
      plain = true;
    }
  if (region.texture != batchTexture) {
    Flush();
    batchTexture = region.texture;
  }
  pending = region;
  pendingPlain = plain;
  pendingFrom = vertices.size();
  pendingIndexFrom = indices.size();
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

/*
 * Turns a draw on any texture id into one on a texture the device holds: the page table resolves
 * the id, texture coordinates move into the picture's region when it fills only part of that
 * texture, the call is counted, and the derived backend draws it.
 */
#include "platform/render/RenderBackend.h"

#include "platform/render/TexturePages.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

// The derived backend does not exist yet here, so TexturePages may keep the reference but must not
// make virtual calls in its constructor.
RenderBackend::RenderBackend() : pages(std::make_unique<TexturePages>(*this)) {}
RenderBackend::~RenderBackend() = default;

void RenderBackend::DrawGeometry(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) {
  if (vertices.empty() || indices.empty()) return;
  const TextureRegion region = pages->Resolve(texture);
  if (!region.Whole()) {
    remapped.assign(vertices.begin(), vertices.end());
    for (Vertex& v : remapped) {
      // With a region from u0 0.25 to u1 0.5, a vertex at u 0.5 lands at 0.25 + 0.5 * 0.25 =
      // 0.375.
      v.u = region.u0 + v.u * (region.u1 - region.u0);
      v.v = region.v0 + v.v * (region.v1 - region.v0);
    }
    vertices = remapped;
  }
  ++counts.calls;
  if (region.texture != lastTexture) ++counts.textureSwitches;
  lastTexture = region.texture;
  DrawTriangles(region.texture, vertices, indices);
}

Rgba8 Rgba8::From(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

}  // namespace platform

/*
 * Draws a mesh by moving its vertices through the object's pose to output coordinates and tinting
 * their colours. GetMesh is the common source for bounds and drawing, and builds the polygons'
 * mesh on first need. The tint is applied anew at each draw, so material changes need no rebuild
 * and a shared mesh stays untouched.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/render/DrawContext.h"

namespace platform {

const Mesh* MeshRenderer::GetMesh() const {
  if (!mesh && !polygons.empty()) {
    auto built = std::make_shared<Mesh>();
    for (std::size_t i = 0; i < polygons.size(); ++i) {
      const std::string error = built->AddPolygon(polygons[i].points, polygons[i].colors);
      if (!error.empty()) Log::Error("MeshRenderer on \"{}\": polygon {}: {}.", Object().Name(), i, error);
    }
    // Kept even if every polygon was refused, so the errors are logged once and not per frame.
    mesh = std::move(built);
  }
  return mesh.get();
}

Rect MeshRenderer::WorldBounds() const {
  const Mesh* m = GetMesh();
  return BoundsOf(m ? m->Bounds() : Rect{});
}

void MeshRenderer::Draw(DrawContext& context, const WorldPose& pose) {
  const Mesh* m = GetMesh();
  if (!m || m->triangles.empty()) return;
  const Color tint = material.MainColor();
  if (tint.a <= 0) return;
  const auto& positions = m->positions;
  const bool shaded = m->colors.size() == positions.size();
  const DrawContext::Space s =
      context.Reserve(0, static_cast<int>(positions.size()), static_cast<int>(m->triangles.size()));
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const Vector2 p = context.ToOutput(pose.Apply({positions[i].x, positions[i].y, 0}));
    const Color c = shaded ? m->colors[i] : Color{};
    s.vertices[i] = {p.x, p.y, Rgba8::From({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}), 0, 0};
  }
  // Mesh indices count from 0; s.first shifts them to where the reserved vertices start.
  for (std::size_t i = 0; i < m->triangles.size(); ++i) s.indices[i] = s.first + m->triangles[i];
}

}  // namespace platform

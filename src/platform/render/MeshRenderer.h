#pragma once

#include "platform/render/Drawable.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <memory>
#include <string_view>
#include <vector>

namespace platform {

// Draws a mesh on its object: each vertex's colour times the material's "_Color". The mesh is
// either made in code (SetMesh, may be shared) or built once from the designer's polygons.
class MeshRenderer : public Drawable {
 public:
  static constexpr std::string_view TypeName = "MeshRenderer";
  static auto Fields() {
    return std::tuple_cat(DrawableFields(), std::tuple{Field{"polygons", &MeshRenderer::polygons},
                                                       Field{"material", &MeshRenderer::material}});
  }

  // The mesh drawn: the one set, else the polygons' (built on first use; a polygon that
  // cannot be filled is logged and left out).
  const Mesh* GetMesh() const;
  void SetMesh(std::shared_ptr<const Mesh> m) { mesh = std::move(m); }

  const Material& GetMaterial() const { return material; }
  void SetMaterial(const Material& m) { material = m; }
  Material& MutableMaterial() { return material; }

  Rect WorldBounds() const override;
  void Draw(DrawContext& context, const WorldPose& pose) override;

 private:
  std::vector<MeshPolygon> polygons;
  Material material;
  mutable std::shared_ptr<const Mesh> mesh;
};

}  // namespace platform

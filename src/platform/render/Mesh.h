#pragma once

#include "platform/ComponentType.h"
#include "platform/Math.h"
#include "platform/render/Rect.h"

#include <span>
#include <string>
#include <tuple>
#include <vector>

namespace platform {

// One filled polygon as designers give it: its outline in local units and, optionally, a colour
// per outline point (the shading).
struct MeshPolygon {
  std::vector<Vector2> points;
  std::vector<Color> colors;  // empty: white

  static auto Fields() {
    return std::tuple{Field{"points", &MeshPolygon::points, FieldUse::Required}, Field{"colors", &MeshPolygon::colors}};
  }
  friend bool operator==(const MeshPolygon&, const MeshPolygon&) = default;
};

// Filled polygons in local units with a colour per vertex (the shading of a piece), as
// triangles. Shared between renderers: pieces of one type draw the same mesh.
struct Mesh {
  std::vector<Vector2> positions;
  std::vector<Color> colors;   // one per position; empty: all white
  std::vector<int> triangles;  // three indices per triangle

  // Adds a simple polygon (convex or not, either winding, no holes) given by its outline.
  // colors: one per outline point, or empty for white. Returns an empty string, or why the
  // polygon was refused (fewer than three points, colour count, degenerate or self-crossing).
  std::string AddPolygon(std::span<const Vector2> outline, std::span<const Color> colors = {});
  // Empty string when every index is in range and the counts agree; else what is wrong.
  std::string Validate() const;
  Rect Bounds() const;
};

}  // namespace platform

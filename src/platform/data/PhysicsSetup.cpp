/*
 * Answers questions about physics layers and tags from lists of names. A layer's number is its
 * position in the list while collision pairs hold names, so Collides translates them through
 * LayerIndex, and CollisionMask builds on Collides. Validate reports what is wrong with the lists
 * without changing them or stopping at the first problem.
 */
#include "platform/data/PhysicsSetup.h"

#include <fmt/format.h>
#include <algorithm>

namespace platform {

void PhysicsSetup::Validate(DataIssues& issues) const {
  if (layers.size() > MaxLayers)
    issues.Add("layers", fmt::format("{} layers, at most {} are possible", layers.size(), MaxLayers));
  auto checkNames = [&](const std::vector<std::string>& names, std::string_view field) {
    // Each name is compared only with those before it, so the first use passes: "A", "B", "A" as
    // layers gives one issue, at layers/2.
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string path = fmt::format("{}/{}", field, i);
      if (names[i].empty())
        issues.Add(path, "a name must not be empty");
      else if (std::find(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(i), names[i]) !=
               names.begin() + static_cast<std::ptrdiff_t>(i))
        issues.Add(path, fmt::format("\"{}\" is listed twice", names[i]));
    }
  };
  checkNames(layers, "layers");
  checkNames(tags, "tags");
  for (std::size_t i = 0; i < collisions.size(); ++i)
    for (std::size_t k = 0; k < 2; ++k)
      if (LayerIndex(collisions[i][k]) < 0)
        issues.Add(fmt::format("collisions/{}/{}", i, k), fmt::format("unknown layer \"{}\"", collisions[i][k]));
}

int PhysicsSetup::LayerIndex(std::string_view name) const {
  const auto it = std::find(layers.begin(), layers.end(), name);
  return it == layers.end() ? -1 : static_cast<int>(it - layers.begin());
}

bool PhysicsSetup::HasTag(std::string_view name) const {
  return name == Untagged || std::find(tags.begin(), tags.end(), name) != tags.end();
}

bool PhysicsSetup::Collides(int layerA, int layerB) const {
  // Either order of a pair matches. A layer collides with itself only when a pair names it twice.
  for (const auto& pair : collisions) {
    const int a = LayerIndex(pair[0]);
    const int b = LayerIndex(pair[1]);
    if ((a == layerA && b == layerB) || (a == layerB && b == layerA)) return true;
  }
  return false;
}

std::uint32_t PhysicsSetup::CollisionMask(int layer) const {
  std::uint32_t mask = 0;
  // With layers A, B, C and the pairs A-A and C-A, layer 0 gets bits 0 and 2, a mask of 5. The
  // bound of 32 keeps the shift within the mask's width.
  for (int other = 0; other < static_cast<int>(layers.size()) && other < 32; ++other)
    if (Collides(layer, other)) mask |= 1u << other;
  return mask;
}

LayerSetup PhysicsSetup::ToLayerSetup() const {
  LayerSetup table;
  for (const std::string& layer : layers) {
    LayerRow row{layer, {}};
    // A pair goes only to the row of its first name: A-B is listed under A, not under B.
    for (const auto& pair : collisions)
      if (pair[0] == layer) row.collidesWith.push_back(pair[1]);
    table.layers.push_back(std::move(row));
  }
  return table;
}

}  // namespace platform

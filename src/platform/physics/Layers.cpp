/*
 * Maps layer names to numbers and keeps, for each layer, a bit mask of the layers it collides
 * with. Collider copies these bits into its Box2D filters. SetCollide and Configure write both
 * rows of a pair, because Box2D's default filter needs both sides to agree. Both raise generation
 * when they change the table, so bits copied earlier can be recognised as stale.
 */
#include "platform/physics/Layers.h"

#include <fmt/format.h>

#include <algorithm>

namespace platform {

Layers::Layers() {
  const std::array<std::string_view, 6> defaults{
      "Default", "Default Pieces", "Smallest Pieces", "Pieces On Conveyor", "Border", "Collision With All Pieces"};
  for (std::size_t i = 0; i < defaults.size(); ++i) names[i] = std::string(defaults[i]);
  masks.fill(0xFFFF);
  // Needs the names filled in first: IndexOf would give -1 and SetCollide would ignore the pair.
  SetCollide(IndexOf("Border"), IndexOf("Pieces On Conveyor"), false);
}

int Layers::IndexOf(std::string_view name) const {
  // Rows without a layer have empty names, which an empty query would match.
  if (name.empty()) return -1;
  for (int i = 0; i < Count; ++i)
    if (names[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

std::string_view Layers::NameOf(int layer) const {
  return InRange(layer) ? std::string_view(names[static_cast<std::size_t>(layer)]) : std::string_view();
}

bool Layers::Collide(int a, int b) const {
  return InRange(a) && InRange(b) && (masks[static_cast<std::size_t>(a)] & (1u << b)) != 0;
}

void Layers::SetCollide(int a, int b, bool collide) {
  if (!InRange(a) || !InRange(b)) return;
  auto& rowA = masks[static_cast<std::size_t>(a)];
  auto& rowB = masks[static_cast<std::size_t>(b)];
  if (collide) {
    rowA = static_cast<std::uint16_t>(rowA | (1u << b));
    rowB = static_cast<std::uint16_t>(rowB | (1u << a));
  } else {
    // With a = 4 and b = 3, full rows become 0xFFF7 and 0xFFEF.
    rowA = static_cast<std::uint16_t>(rowA & ~(1u << b));
    rowB = static_cast<std::uint16_t>(rowB & ~(1u << a));
  }
  ++generation;
}

std::vector<Layers::Problem> Layers::Configure(const LayerSetup& setup) {
  std::vector<Problem> problems;
  const auto& rows = setup.layers;
  if (rows.empty()) problems.push_back({"/layers", "needs at least one layer"});
  if (rows.size() > static_cast<std::size_t>(Count))
    problems.push_back({"/layers", fmt::format("has {} layers; at most {} are possible", rows.size(), Count)});

  // Built aside, so a table with problems leaves the current one untouched.
  std::array<std::string, Count> newNames;
  std::array<std::uint16_t, Count> newMasks{};
  const std::size_t used = std::min(rows.size(), static_cast<std::size_t>(Count));
  for (std::size_t i = 0; i < used; ++i) {
    const std::string& name = rows[i].name;
    if (name.empty()) {
      problems.push_back({fmt::format("/layers/{}/name", i), "a layer needs a name"});
      continue;
    }
    for (std::size_t k = 0; k < i; ++k)
      if (newNames[k] == name) {
        problems.push_back({fmt::format("/layers/{}/name", i), fmt::format("\"{}\" is already layer {}", name, k)});
        break;
      }
    newNames[i] = name;
  }
  auto find = [&](const std::string& name) -> int {
    for (std::size_t k = 0; k < used; ++k)
      if (newNames[k] == name) return static_cast<int>(k);
    return -1;
  };
  // A second pass, once all names are gathered, lets a row name a later one.
  for (std::size_t i = 0; i < used; ++i) {
    for (std::size_t j = 0; j < rows[i].collidesWith.size(); ++j) {
      const std::string& other = rows[i].collidesWith[j];
      const int k = find(other);
      if (k < 0) {
        problems.push_back(
            {fmt::format("/layers/{}/collidesWith/{}", i, j), fmt::format("no layer is named \"{}\"", other)});
        continue;
      }
      // Setting both bits makes one listing enough: if row 0 lists row 2, row 0 gains bit 2 and
      // row 2 gains bit 0.
      newMasks[i] = static_cast<std::uint16_t>(newMasks[i] | (1u << k));
      newMasks[static_cast<std::size_t>(k)] =
          static_cast<std::uint16_t>(newMasks[static_cast<std::size_t>(k)] | (1u << i));
    }
  }
  if (!problems.empty()) return problems;
  names = std::move(newNames);
  masks = newMasks;
  ++generation;
  return problems;
}

std::uint16_t Layers::CategoryBits(int layer) const {
  // A layer out of range gets no bits, so it matches no mask.
  return InRange(layer) ? static_cast<std::uint16_t>(1u << layer) : std::uint16_t{0};
}

std::uint16_t Layers::MaskBits(int layer) const {
  return InRange(layer) ? masks[static_cast<std::size_t>(layer)] : std::uint16_t{0};
}

}  // namespace platform

#pragma once

#include "platform/physics/LayerSetup.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Named physics layers and the matrix of which layers collide. A scene object's layer number
// picks its row; Box2D sees each layer as one category bit and its row as the mask.
//
// The default table names "Default" (0), "Default Pieces", "Smallest Pieces", "Pieces On
// Conveyor", "Border" and "Collision With All Pieces" (5); every pair collides except "Border"
// with "Pieces On Conveyor", so belt-borne pieces pass a plain border. The unnamed layers 6-15
// collide with everything until a table is configured.
class Layers {
 public:
  static constexpr int Count = 16;  // Box2D has 16 category bits

  // A problem with a table: where (a JSON pointer into the setup) and what.
  struct Problem {
    std::string pointer;
    std::string message;
  };

  Layers();

  // The layer's number, or -1 for a name the table does not have.
  int IndexOf(std::string_view name) const;
  // Empty for an unnamed or out-of-range layer.
  std::string_view NameOf(int layer) const;
  bool Collide(int a, int b) const;
  // Both directions at once; out-of-range layers are ignored.
  void SetCollide(int a, int b, bool collide);

  // Replaces names and matrix with the designer's table. On any problem nothing changes and
  // every problem found is returned; an empty result means the table is in force.
  std::vector<Problem> Configure(const LayerSetup& setup);

  // Box2D filter bits; an out-of-range layer collides with nothing.
  std::uint16_t CategoryBits(int layer) const;
  std::uint16_t MaskBits(int layer) const;
  // Changes whenever the matrix does, so the world knows to refilter.
  std::uint32_t Generation() const { return generation; }

 private:
  static bool InRange(int layer) { return layer >= 0 && layer < Count; }

  std::array<std::string, Count> names;
  std::array<std::uint16_t, Count> masks{};
  std::uint32_t generation = 1;
};

}  // namespace platform

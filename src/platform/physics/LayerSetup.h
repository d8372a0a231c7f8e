#pragma once

#include "platform/ComponentType.h"

#include <string>
#include <tuple>
#include <vector>

namespace platform {

// One physics layer of the designer's table: its name and the layers it collides with.
struct LayerRow {
  std::string name;
  std::vector<std::string> collidesWith;  // may name itself; either row of a pair suffices

  static auto Fields() {
    return std::tuple{Field{"name", &LayerRow::name, FieldUse::Required},
                      Field{"collidesWith", &LayerRow::collidesWith}};
  }
};

// The designer's physics layer table. Row order gives the layer numbers; row 0 is the layer of
// objects that name none. Pairs that neither row lists do not collide.
struct LayerSetup {
  std::vector<LayerRow> layers;

  static auto Fields() { return std::tuple{Field{"layers", &LayerSetup::layers, FieldUse::Required}}; }
};

}  // namespace platform

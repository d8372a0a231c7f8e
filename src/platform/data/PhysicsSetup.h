#pragma once

#include "platform/physics/LayerSetup.h"

#include "platform/ComponentType.h"
#include "platform/data/DataIssues.h"
#include "platform/data/SettingsAsset.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace platform {

// The physics layers, which pairs of them collide, and the tags objects may wear, from
// `settings/Physics.json`:
//   {"layers": ["Default", "Border", ...],          index = layer number; the first is the
//                                                   layer of objects that name none
//    "collisions": [["Default", "Border"], ...],    pairs that collide, both ways; all
//                                                   other pairs pass through each other
//    "tags": ["Ball To Crush", ...]}                besides "Untagged", which is always there
// The scene file's layer and tag names are checked against it.
class PhysicsSetup : public SettingsAsset {
 public:
  static constexpr std::string_view TypeName = "Physics";
  static constexpr std::size_t MaxLayers = 16;  // the physics engine's category bits
  static constexpr std::string_view Untagged = "Untagged";

  std::vector<std::string> layers{"Default"};
  std::vector<std::array<std::string, 2>> collisions{{"Default", "Default"}};
  std::vector<std::string> tags;

  static auto Fields() {
    return std::tuple{Field{"layers", &PhysicsSetup::layers, FieldUse::Required | FieldUse::NonEmpty},
                      Field{"collisions", &PhysicsSetup::collisions, FieldUse::Required},
                      Field{"tags", &PhysicsSetup::tags}};
  }
  void Validate(DataIssues& issues) const;

  // The layer's number, or -1 for a name that is not a layer.
  int LayerIndex(std::string_view name) const;
  bool HasTag(std::string_view name) const;
  bool Collides(int layerA, int layerB) const;
  // Bit i set: the layer collides with layer i.
  std::uint32_t CollisionMask(int layer) const;
  // The table the physics world takes: one row a layer, in order, with the pairs it leads.
  LayerSetup ToLayerSetup() const;
};

}  // namespace platform

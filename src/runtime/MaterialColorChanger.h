#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Gradient.h"
#include "platform/Handle.h"

#include <string_view>
#include <tuple>

namespace platform {
class MeshRenderer;
}

namespace Utilities {

// Runs the material colour of the mesh renderer on its object along a gradient: each time it is
// enabled it starts at the gradient's start and moves colorChangeSpeed of the gradient per
// second, holding at its end. The colour is written every frame while enabled.
class MaterialColorChanger final : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "MaterialColorChanger";
  static auto Fields() {
    return std::tuple{
        platform::Field{"colorGradient", &MaterialColorChanger::colorGradient, platform::FieldUse::Required},
        platform::Field{"colorChangeSpeed", &MaterialColorChanger::colorChangeSpeed, platform::FieldUse::Required,
                        platform::Range::AtLeast(0)}};
  }

  void OnEnable() override;
  void Update() override;

 private:
  platform::Gradient colorGradient;
  float colorChangeSpeed = 1;

  float t = 0;
  platform::Handle<platform::MeshRenderer> meshRenderer;
  bool warnedMissing = false;
};

}  // namespace Utilities

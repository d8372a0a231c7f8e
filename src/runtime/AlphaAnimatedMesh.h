#pragma once

#include "runtime/Renderable.h"

#include <string_view>

namespace platform {
class MeshRenderer;
}

namespace Utilities::AlphaAnimation {

// The "_Color" of the mesh renderer's own material. The renderer goes off at alpha 0 and on
// again above 0, even when other code switched it off.
class AlphaAnimatedMesh final : public Renderable {
 public:
  static constexpr std::string_view TypeName = "AlphaAnimatedMesh";
  static auto Fields() { return RenderableFields(); }

  platform::Color GetColor() const override;
  void SetColor(platform::Color color) override;

 private:
  mutable platform::Handle<platform::MeshRenderer> meshRenderer;
};

}  // namespace Utilities::AlphaAnimation

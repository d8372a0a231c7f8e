/*
 * Carries a fade's colour to the main colour of a mesh renderer's material and switches the
 * renderer to match the written alpha.
 */
#include "runtime/AlphaAnimatedMesh.h"

#include "platform/render/MeshRenderer.h"

namespace Utilities::AlphaAnimation {

platform::Color AlphaAnimatedMesh::GetColor() const {
  const platform::MeshRenderer* renderer = FindVisual(meshRenderer);
  return renderer ? renderer->GetMaterial().MainColor() : platform::Color{};
}

void AlphaAnimatedMesh::SetColor(platform::Color color) {
  platform::MeshRenderer* renderer = FindVisual(meshRenderer);
  // Without a renderer there is neither a material to write nor anything to switch.
  if (!renderer) return;
  renderer->MutableMaterial().SetMainColor(color);
  SwitchVisual(*renderer, color.a, SwitchOn::Always);
}

}  // namespace Utilities::AlphaAnimation

#include "runtime/MaterialColorChanger.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>

namespace Utilities {

void MaterialColorChanger::OnEnable() { t = 0; }

void MaterialColorChanger::Update() {
  // Clamped below too: a negative speed holds the start instead of running off the gradient.
  t = std::clamp(t + GetEngine().Time().DeltaTime() * colorChangeSpeed, 0.0f, 1.0f);
  if (!meshRenderer) meshRenderer = GetComponent<platform::MeshRenderer>();
  if (platform::MeshRenderer* renderer = meshRenderer.Get()) {
    renderer->MutableMaterial().SetColor(platform::Material::MainColorProperty, colorGradient.Evaluate(t));
  } else if (!warnedMissing) {
    warnedMissing = true;
    platform::Log::Warning("MaterialColorChanger on object \"{}\": no MeshRenderer on the object", Object().Name());
  }
}

}  // namespace Utilities

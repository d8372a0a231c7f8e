#include "transport/Bar.h"

#include "core/PlayCounters.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <array>

namespace Game::Smelters {

std::shared_ptr<const platform::Mesh> Bar::IngotMesh() {
  static const std::shared_ptr<const platform::Mesh> mesh = [] {
    auto m = std::make_shared<platform::Mesh>();
    // A wide base, a narrower top face and two sloping sides; white shading keeps the
    // material's colour, darker tones are its shadow.
    constexpr platform::Color lit{1, 1, 1, 1};
    constexpr platform::Color mid{0.78f, 0.78f, 0.78f, 1};
    constexpr platform::Color dark{0.55f, 0.55f, 0.55f, 1};
    const std::array<platform::Vector2, 4> front{{{-0.5f, -0.16f}, {0.5f, -0.16f}, {0.36f, 0.12f}, {-0.36f, 0.12f}}};
    const std::array<platform::Color, 4> frontShade{{mid, dark, mid, lit}};
    m->AddPolygon(front, frontShade);
    const std::array<platform::Vector2, 4> top{{{-0.36f, 0.12f}, {0.36f, 0.12f}, {0.3f, 0.16f}, {-0.3f, 0.16f}}};
    const std::array<platform::Color, 4> topShade{{lit, lit, lit, lit}};
    m->AddPolygon(top, topShade);
    return m;
  }();
  return mesh;
}

void Bar::Awake() {
  meshRenderer = GetComponent<platform::MeshRenderer>();
  if (platform::MeshRenderer* mesh = meshRenderer.Get(); mesh && !mesh->GetMesh()) mesh->SetMesh(IngotMesh());
}

platform::Quaternion Bar::Rotation() const { return Object().GetTransform().Rotation(); }

void Bar::SetRotation(platform::Quaternion value) {
  if (platform::PhysicsBody* body = Body())
    body->SetRotation(value);
  else
    Object().GetTransform().SetRotation(value);
}

void Bar::Initialize(float cost, const platform::Material& material) {
  SetCost(cost);
  if (platform::MeshRenderer* mesh = meshRenderer.Get()) mesh->SetMaterial(material);
  if (platform::PhysicsBody* body = Body()) {
    body->SetVelocity({0, 0, 0});
    body->SetAngularVelocity(0);
  }
}

void Bar::Push(bool addMoney) {
  if (addMoney && !IsRetiring()) ++PlayCounters::Of(GetEngine()).barsSold;
  Costable::Push(addMoney);
}

}  // namespace Game::Smelters

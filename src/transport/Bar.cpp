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

namespace {
constexpr platform::Color Shade(float light) { return {light, light, light, 1}; }
}  // namespace

std::shared_ptr<const platform::Mesh> Bar::IngotMesh() {
  static const std::shared_ptr<const platform::Mesh> mesh = [] {
    auto m = std::make_shared<platform::Mesh>();
    // A wide base, a narrower top face and two sloping sides: the top face shows the material's
    // own colour, the front is its shade, darker towards the bottom right.
    const std::array<platform::Vector2, 4> front{{{-0.5f, -0.16f}, {0.5f, -0.16f}, {0.36f, 0.1f}, {-0.36f, 0.1f}}};
    const std::array<platform::Color, 4> frontShade{{Shade(0.72f), Shade(0.5f), Shade(0.68f), Shade(0.86f)}};
    m->AddPolygon(front, frontShade);
    const std::array<platform::Vector2, 4> top{{{-0.36f, 0.1f}, {0.36f, 0.1f}, {0.3f, 0.18f}, {-0.3f, 0.18f}}};
    const std::array<platform::Color, 4> topShade{{Shade(1), Shade(0.92f), Shade(1), Shade(1)}};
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
  if (platform::MeshRenderer* mesh = meshRenderer.Get()) {
    // The ingot's corners are grey shades: the ore's own colour tints them.
    platform::Material look = material;
    look.SetMainColor(material.BaseColor());
    mesh->SetMaterial(look);
  }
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

#pragma once

#include "audio/ISoundable.h"
#include "core/Costable.h"
#include "platform/ComponentType.h"
#include "platform/Handle.h"
#include "platform/Math.h"

#include <memory>
#include <string_view>
#include <tuple>

namespace platform {
class Material;
class MeshRenderer;
struct Mesh;
class Transform;
}  // namespace platform

namespace Game::Smelters {

// One ingot a smelter drops: sold at the end of the last belt like an ore piece, worth what the
// smelter put into it. Bars come from the object pool and go back to it when sold.
class Bar : public Costable, public Audio::ISoundable {
 public:
  static constexpr std::string_view TypeName = "Bar";

  // Bars clang on a belt.
  Audio::SoundType SoundType() const override { return Audio::SoundType::BarHitConveyour; }
  // Always the main currency.
  MoneyType GetMoneyType() const override { return MoneyType::Money; }

  // World rotation (the body's, which is the object's).
  platform::Quaternion Rotation() const;
  void SetRotation(platform::Quaternion value);

  // A fresh bar: its value, the look of the ore it was made of, and at rest.
  void Initialize(float cost, const platform::Material& material);
  // Retires the bar as any costable; a sale (addMoney) is counted once among the bars sold.
  void Push(bool addMoney = false) override;

  // The ingot drawn by a bar whose renderer was given no shape: a trapezoid, lit from the top
  // left, its colour from the material.
  static std::shared_ptr<const platform::Mesh> IngotMesh();

  static auto Fields() { return std::tuple{}; }

  void Awake() override;

 private:
  platform::Handle<platform::MeshRenderer> meshRenderer;
};

}  // namespace Game::Smelters

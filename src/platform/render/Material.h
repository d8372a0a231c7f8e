#pragma once

#include "platform/ComponentType.h"
#include "platform/Math.h"

#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace platform {

// The look of a mesh: named colour properties, of which "_Color" tints it. A value: each mesh
// renderer holds its own, so changing one renderer's colour never touches another's; a piece
// type's look is handed out by copying it.
class Material {
 public:
  static constexpr std::string_view MainColorProperty = "_Color";
  static auto Fields() {
    return std::tuple{Field{"name", &Material::name}, Field{"color", &Material::color},
                      Field{"baseColor", &Material::baseColor}};
  }

  Material() = default;
  explicit Material(std::string name, Color color = {}) : name(std::move(name)), color(color) {}

  const std::string& Name() const { return name; }
  Color GetColor(std::string_view property) const;  // white for a property never set
  void SetColor(std::string_view property, Color value);
  bool HasProperty(std::string_view property) const;
  Color MainColor() const { return color; }  // "_Color"
  void SetMainColor(Color value) { color = value; }
  // The colour the material stands for where no mesh corners give one (a gauge's fill, an
  // ingot); white unless set.
  Color BaseColor() const { return baseColor; }
  void SetBaseColor(Color value) { baseColor = value; }

  friend bool operator==(const Material&, const Material&) = default;

 private:
  std::string name;
  Color color{1, 1, 1, 1};
  Color baseColor{1, 1, 1, 1};
  std::vector<std::pair<std::string, Color>> others;  // properties other than "_Color"
};

}  // namespace platform

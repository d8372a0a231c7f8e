#pragma once

#include "platform/ComponentType.h"
#include "platform/data/SettingsAsset.h"
#include "platform/render/Material.h"

#include <string_view>
#include <tuple>
#include <vector>

namespace platform {

class DataIssues;

// The named looks designer data refers to by name (`settings/MaterialLibrary.json`):
//   {"materials": [{"name": "iron", "color": "#b0b4bc"}, ...]}
class MaterialLibrary : public SettingsAsset {
 public:
  static constexpr std::string_view TypeName = "MaterialLibrary";

  // The material of that name, or null.
  const Material* Find(std::string_view name) const;
  const std::vector<Material>& Materials() const { return materials; }
  void SetMaterials(std::vector<Material> value) { materials = std::move(value); }

  static auto Fields() { return std::tuple{Field{"materials", &MaterialLibrary::materials}}; }
  // Every material has a name, and no two share one: a lookup must not depend on file order.
  void Validate(DataIssues& issues) const;

 private:
  std::vector<Material> materials;
};

}  // namespace platform

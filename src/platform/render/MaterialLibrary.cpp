/*
 * Looks materials up by a linear scan in list order, and reports entries that such a scan could
 * not find or tell apart.
 */
#include "platform/render/MaterialLibrary.h"

#include "platform/data/DataIssues.h"

#include <fmt/format.h>

namespace platform {

const Material* MaterialLibrary::Find(std::string_view name) const {
  for (const Material& material : materials)
    if (material.Name() == name) return &material;
  return nullptr;
}

void MaterialLibrary::Validate(DataIssues& issues) const {
  for (std::size_t i = 0; i < materials.size(); ++i) {
    const std::string& name = materials[i].Name();
    if (name.empty()) {
      issues.Add(fmt::format("materials/{}/name", i), "a material needs a name to be found by");
      continue;
    }
    for (std::size_t k = 0; k < i; ++k)
      if (materials[k].Name() == name) {
        issues.Add(fmt::format("materials/{}/name", i), fmt::format("\"{}\" is taken already, at index {}", name, k));
        // The first earlier match is enough: of three materials named "iron" at 0, 1 and 2, the
        // last two are reported, both pointing to index 0.
        break;
      }
  }
}

}  // namespace platform

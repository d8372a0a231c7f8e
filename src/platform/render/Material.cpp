/*
 * Reads and writes colours by property name, testing for "_Color" first so that it stays in its
 * own field and out of the linearly searched list.
 */
#include "platform/render/Material.h"

namespace platform {

Color Material::GetColor(std::string_view property) const {
  if (property == MainColorProperty) return color;
  for (const auto& [key, value] : others)
    if (key == property) return value;
  return Color{};
}

void Material::SetColor(std::string_view property, Color value) {
  if (property == MainColorProperty) {
    color = value;
    return;
  }
  for (auto& [key, v] : others)
    if (key == property) {
      v = value;
      return;
    }
  // Reached when no entry has this key, so a key appears in the list once.
  others.emplace_back(std::string(property), value);
}

bool Material::HasProperty(std::string_view property) const {
  if (property == MainColorProperty) return true;
  for (const auto& entry : others)
    if (entry.first == property) return true;
  return false;
}

}  // namespace platform

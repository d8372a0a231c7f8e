/*
 * Holds the named types that data may use, with separate maps for components, settings and
 * records. Registration runs its checks first, which throw std::logic_error, and only then adds
 * the entry, so a refused type leaves the maps unchanged. The Find methods return null for an
 * unknown name.
 */
#include "platform/data/Registry.h"

#include "platform/data/PhysicsSetup.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

Registry::Registry() { AddSettings<PhysicsSetup>(); }

// The caller looks up `taken` before it adds the entry; emplace on a map would quietly keep the
// old one.
void Registry::CheckNewName(std::string_view kind, std::string_view name, bool taken) {
  if (name.empty()) throw std::logic_error(fmt::format("a {} type has an empty TypeName", kind));
  if (taken) throw std::logic_error(fmt::format("{} type \"{}\" is registered twice", kind, name));
}

void Registry::CheckFieldNameList(std::string_view typeName, const std::vector<std::string_view>& names,
                                  std::span<const std::string_view> reserved) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The reserved keys depend on the kind of type: "enabled" is refused as a component's field
    // but allowed in a record or settings type.
    if (std::find(reserved.begin(), reserved.end(), names[i]) != reserved.end())
      throw std::logic_error(fmt::format("{}: field \"{}\" takes a reserved key", typeName, names[i]));
    if (std::find(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(i), names[i]) !=
        names.begin() + static_cast<std::ptrdiff_t>(i))
      throw std::logic_error(fmt::format("{}: field \"{}\" is listed twice", typeName, names[i]));
  }
}

const ComponentEntry* Registry::FindComponent(std::string_view name) const {
  const auto it = components.find(name);
  // The pointer leads into the map, whose entries stay in place when further types are added.
  return it == components.end() ? nullptr : &it->second;
}

const RecordType* Registry::FindSettings(std::string_view name) const {
  const auto it = settings.find(name);
  return it == settings.end() ? nullptr : &it->second;
}

const RecordType* Registry::FindRecord(std::string_view name) const {
  const auto it = records.find(name);
  return it == records.end() ? nullptr : &it->second;
}

namespace {
template <typename Map>
std::vector<std::string_view> NamesOf(const Map& map) {
  std::vector<std::string_view> names;
  names.reserve(map.size());
  // The views refer to the map's own keys, so they must not outlive the registry. They come out
  // sorted by name.
  for (const auto& [name, entry] : map) names.push_back(name);
  return names;
}
}  // namespace

std::vector<std::string_view> Registry::ComponentNames() const { return NamesOf(components); }
std::vector<std::string_view> Registry::SettingsNames() const { return NamesOf(settings); }
std::vector<std::string_view> Registry::RecordNames() const { return NamesOf(records); }

}  // namespace platform

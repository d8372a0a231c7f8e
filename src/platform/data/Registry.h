#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/Json.h"
#include "platform/data/Record.h"
#include "platform/data/RecordType.h"
#include "platform/data/SettingsAsset.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

// What the loader knows of a component type: the engine's ComponentType and how to read its
// fields from a scene-file component (`{"type": ..., "enabled": ..., fields...}`).
struct ComponentEntry {
  const ComponentType* type;
  void (*read)(FieldReader& reader, const Json& object, Component& target);
};

// The type names designer data may use: components (scene file), settings assets (one file
// each) and polymorphic records (elements of owned lists). One line per type, in one list:
//   registry.AddComponent<Conveyor>();
//   registry.AddSettings<UpgradeSettings>();
//   registry.AddRecord<PieceListItem>();
// Registering a name twice, or a field named like a reserved key, is a programming error
// (std::logic_error).
class Registry {
 public:
  Registry();  // knows the engine's own settings (Physics) from the start

  template <typename T>
  void AddComponent();
  template <typename T>
  void AddSettings();
  template <typename T>
  void AddRecord();

  const ComponentEntry* FindComponent(std::string_view name) const;
  const RecordType* FindSettings(std::string_view name) const;
  const RecordType* FindRecord(std::string_view name) const;
  // The registered names, for suggestions in messages.
  std::vector<std::string_view> ComponentNames() const;
  std::vector<std::string_view> SettingsNames() const;
  std::vector<std::string_view> RecordNames() const;

  // Keys the loaders read themselves, which no field may take.
  static constexpr std::string_view ComponentKeys[] = {"type", "enabled"};
  static constexpr std::string_view RecordKeys[] = {"type"};

 private:
  template <typename T>
  static void CheckFieldNames(std::span<const std::string_view> reserved);
  static void CheckFieldNameList(std::string_view typeName, const std::vector<std::string_view>& names,
                                 std::span<const std::string_view> reserved);
  static void CheckNewName(std::string_view kind, std::string_view name, bool taken);

  std::map<std::string, ComponentEntry, std::less<>> components;
  std::map<std::string, RecordType, std::less<>> settings;
  std::map<std::string, RecordType, std::less<>> records;
};

template <typename T>
void Registry::CheckFieldNames(std::span<const std::string_view> reserved) {
  std::vector<std::string_view> names;
  if constexpr (detail::HasFields<T>)
    std::apply([&](const auto&... f) { (names.push_back(f.name), ...); }, T::Fields());
  CheckFieldNameList(T::TypeName, names, reserved);
}

template <typename T>
void Registry::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a component type");
  CheckNewName("component", T::TypeName, components.contains(T::TypeName));
  CheckFieldNames<T>(ComponentKeys);
  components.emplace(std::string(T::TypeName),
                     ComponentEntry{&ComponentTypeOf<T>(), [](FieldReader& reader, const Json& object, Component& c) {
                                      ReadFields(reader, object, dynamic_cast<T&>(c), ComponentKeys);
                                    }});
}

template <typename T>
void Registry::AddSettings() {
  static_assert(std::is_base_of_v<SettingsAsset, T>, "AddSettings takes a type deriving from SettingsAsset");
  static_assert(detail::HasFields<T>, "a settings type lists its fields in static Fields()");
  CheckNewName("settings", T::TypeName, settings.contains(T::TypeName));
  CheckFieldNames<T>(RecordKeys);
  settings.emplace(std::string(T::TypeName),
                   RecordType{T::TypeName, []() -> std::unique_ptr<Record> { return std::make_unique<T>(); },
                              [](FieldReader& reader, const Json& object, Record& r) {
                                ReadFields(reader, object, dynamic_cast<T&>(r), RecordKeys);
                              }});
}

template <typename T>
void Registry::AddRecord() {
  static_assert(std::is_base_of_v<Record, T>, "AddRecord takes a type deriving from Record");
  static_assert(detail::HasFields<T>, "a record type lists its fields in static Fields()");
  CheckNewName("record", T::TypeName, records.contains(T::TypeName));
  CheckFieldNames<T>(RecordKeys);
  records.emplace(std::string(T::TypeName),
                  RecordType{T::TypeName, []() -> std::unique_ptr<Record> { return std::make_unique<T>(); },
                             [](FieldReader& reader, const Json& object, Record& r) {
                               ReadFields(reader, object, dynamic_cast<T&>(r), RecordKeys);
                             }});
}

}  // namespace platform

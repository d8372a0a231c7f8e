#pragma once

#include "platform/data/SettingsAsset.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace platform {

class Engine;

// The loaded settings assets, owned for the whole run and found by name or type.
class SettingsStore {
 public:
  // The settings of this engine's run (empty until designer data is loaded into it).
  static SettingsStore& Of(Engine& engine);

  SettingsAsset* Find(std::string_view name) const;
  template <typename T>
  T* Find(std::string_view name) const {
    return dynamic_cast<T*>(Find(name));
  }
  // The first asset of type T (file order), or null. Remembered per type: sounds and
  // settings are looked up many times a frame.
  template <typename T>
  T* Find() const {
    const std::type_info& type = typeid(T);
    for (const FoundType& found : foundTypes)
      if (*found.type == type) return static_cast<T*>(found.asset);
    T* first = nullptr;
    for (const auto& asset : assets)
      if ((first = dynamic_cast<T*>(asset.get()))) break;
    foundTypes.push_back({&type, first});
    return first;
  }
  // As Find<T>(), for assets the game cannot run without; a missing one is a programming error.
  template <typename T>
  T& Get() const {
    if (T* t = Find<T>()) return *t;
    if constexpr (requires { T::TypeName; })
      throw std::logic_error("no settings asset of type " + std::string(T::TypeName) + " is loaded");
    else
      throw std::logic_error(std::string("no settings asset of type ") + typeid(T).name() + " is loaded");
  }

  std::size_t Count() const { return assets.size(); }
  SettingsAsset& At(std::size_t index) const { return *assets[index]; }
  bool Empty() const { return assets.empty(); }

  // The asset is found under `name` from now on.
  SettingsAsset& Add(std::string name, std::unique_ptr<SettingsAsset> asset) {
    asset->name = std::move(name);
    assets.push_back(std::move(asset));
    foundTypes.clear();
    return *assets.back();
  }

 private:
  std::vector<std::unique_ptr<SettingsAsset>> assets;
  struct FoundType {
    const std::type_info* type;
    void* asset;  // the T* found, or null
  };
  mutable std::vector<FoundType> foundTypes;
};

}  // namespace platform

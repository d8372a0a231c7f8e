#pragma once

// Designer data for the progression tests: a registry with the progression types, an assets
// folder of its own, and reading one record from JSON text through the field tables.

#include "platform/Engine.h"
#include "platform/data/DataError.h"
#include "platform/data/DesignerData.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/FieldReader.h"
#include "platform/data/Json.h"
#include "platform/data/Registry.h"
#include "platform/data/SettingsStore.h"
#include "progression/ButtonsSettings.h"
#include "progression/TabsSettings.h"
#include "progression/UpgradeListItem.h"
#include "progression/UpgradeSettings.h"
#include "progression/UpgradeTypeListItem.h"
#include "support/AssetsFolder.h"
#include "support/DesignerDataHelpers.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace progression_test {

// A stand-in ore type: an upgrade with a key of its own, for the ore-type lists of the tab.
class OreItem : public UI::ListItems::UpgradeListItem {
 public:
  static constexpr std::string_view TypeName = "OreItem";
  int index = 0;
  std::string GetPrefsKey() const override { return "ore" + std::to_string(index); }
  void SetButtonSettings(const Settings::UI::Tabs::ButtonsSettings&) override {}
  static auto Fields() {
    return std::tuple_cat(UpgradeListItem::Fields(), std::tuple{platform::Field{"index", &OreItem::index}});
  }
};

inline platform::Registry MakeRegistry() {
  platform::Registry registry;
  registry.AddSettings<Settings::UI::Tabs::UpgradeSettings>();
  registry.AddSettings<Settings::UI::Tabs::ButtonsSettings>();
  registry.AddSettings<Settings::UI::Tabs::TabsSettings>();
  registry.AddRecord<UI::ListItems::UpgradeTypeListItem>();
  registry.AddRecord<OreItem>();
  return registry;
}

// An assets folder with an empty scene, removed afterwards.
class AssetsFolder : public testing_support::AssetsFolder {
 public:
  AssetsFolder() : testing_support::AssetsFolder("progression") { Write("scene.json", R"({"objects": []})"); }
};

// Loads the folder into the engine; the lines of the DataError, none when it loaded.
inline std::vector<std::string> Load(platform::Engine& engine, const AssetsFolder& folder) {
  return testing_support::LoadLines(engine, MakeRegistry(), folder.Path());
}

// One record read from JSON text as the loader reads list elements; problems go to `errors`.
template <typename T>
std::unique_ptr<T> Read(const std::string& json, std::vector<std::string>* errors = nullptr) {
  return testing_support::ReadRecord<T>(MakeRegistry(), json, errors, "item.json");
}

}  // namespace progression_test

#pragma once

// Designer data for the press tests: a registry with the press types and what a press is built
// of, an assets folder of its own, a press variant in JSON, and reading one record from text.

#include "platform/Engine.h"
#include "platform/data/DataError.h"
#include "platform/data/DesignerData.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/FieldReader.h"
#include "platform/data/Json.h"
#include "platform/data/PhysicsSetup.h"
#include "platform/data/Registry.h"
#include "platform/data/SettingsStore.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "press/BgFlashMaker.h"
#include "press/PressController.h"
#include "press/PressManager.h"
#include "press/PressScaler.h"
#include "press/PressVariationsSettings.h"
#include "progression/PressTypeListItem.h"
#include "runtime/CollisionEvent.h"
#include "support/AssetsFolder.h"
#include "support/DesignerDataHelpers.h"
#include "support/IncomeFactorDoubles.h"

#include <memory>
#include <string>
#include <vector>

namespace press_test {

inline platform::Registry MakeRegistry() {
  platform::Registry registry;
  registry.AddComponent<platform::Camera>();
  registry.AddComponent<platform::SpriteRenderer>();
  registry.AddComponent<platform::PhysicsBody>();
  registry.AddComponent<platform::BoxCollider>();
  registry.AddComponent<platform::PolygonCollider>();
  registry.AddComponent<platform::MeshRenderer>();
  registry.AddComponent<Game::CollisionEvent>();
  registry.AddComponent<testing_support::FakeBonusView>();
  registry.AddComponent<Game::Press::PressController>();
  registry.AddComponent<Game::Press::PressManager>();
  registry.AddComponent<Game::Press::BgFlashMaker>();
  registry.AddComponent<Game::Press::PressScaler>();
  registry.AddSettings<Settings::UI::Tabs::PressVariationsSettings>();
  registry.AddSettings<testing_support::FakeBoosters>();
  registry.AddRecord<UI::ListItems::Upgrades::Piece::Press::PressTypeListItem>();
  return registry;
}

// Loads the folder into the engine, with the physics layers of its Physics.json; the lines of
// the DataError, none when it loaded.
inline std::vector<std::string> Load(platform::Engine& engine, const testing_support::AssetsFolder& folder) {
  return testing_support::LoadLines(engine, MakeRegistry(), folder.Path(), [&engine](platform::SettingsStore& store) {
    platform::PhysicsWorld::Of(engine).GetLayers().Configure(store.Get<platform::PhysicsSetup>().ToLayerSetup());
  });
}

// One record read from JSON text as the loader reads list elements; problems go to `errors`.
template <typename T>
std::unique_ptr<T> Read(const std::string& json, std::vector<std::string>* errors = nullptr) {
  return testing_support::ReadRecord<T>(MakeRegistry(), json, errors);
}

// One press upgrade with a single row, or the rows given.
inline std::string Upgrade(const std::string& type, float value) {
  return R"({"upgradeType": ")" + type + R"(", "upgrades": [{"level": 0, "priceOfLevelUp": 10, "value": )" +
         std::to_string(value) + "}]}";
}

// The parts of a press variant, each replaceable; the default is a variant with straight
// curves, so progress along the curve is progress along the way.
struct Variant {
  std::string press = "null";
  std::string upgrades = Upgrade("PressSpeedUp", 1) + "," + Upgrade("PressSpeedDown", 2) + "," +
                         Upgrade("PressStrength", 7) + "," + Upgrade("PressWidth", 1);
  std::string pushPercent = "0.5";
  std::string slowDown = "2";
  std::string minUpper = "0.5";
  std::string minTime = "0.5";
  std::string downCurve = "[[0, 0, 1, 1], [1, 1, 1, 1]]";
  std::string upCurve = "[[0, 0, 1, 1], [1, 1, 1, 1]]";

  std::string Json() const {
    return R"({"press": )" + press + R"(, "pressUpgrades": [)" + upgrades + R"(], "pressPushYOffsetPercent": )" +
           pushPercent + R"(, "pressCrushSlowDownSpeedMultiplier": )" + slowDown +
           R"(, "minUpperPressDistFromLowerPart": )" + minUpper + R"(, "minPressMoveTime": )" + minTime +
           R"(, "pressMoveDownCurve": )" + downCurve + R"(, "pressMoveUpCurve": )" + upCurve + "}";
  }
};

inline std::string VariationsSettingsJson(const std::vector<Variant>& variants) {
  std::string list;
  for (const Variant& v : variants) list += (list.empty() ? "" : ",") + v.Json();
  return R"({"tabSprite": "press_tab", "selectedTabSprite": "press_tab_on", "pressVariations": [)" + list + "]}";
}

}  // namespace press_test

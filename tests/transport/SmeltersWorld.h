#pragma once

// The smelters in a small headless world: the piece scene of the piece tests (a real piece
// controller, gravity 0, smallest pieces as its ore), smelter upgrades with the rows a test asks
// for, and smelters, their top triggers and a bar template made in code.

#include "pieces/Piece.h"
#include "pieces/PiecesController.h"
#include "pieces/PiecesData.h"
#include "platform/SceneObject.h"
#include "platform/data/PhysicsSetup.h"
#include "platform/data/SettingsStore.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/SpriteRenderer.h"
#include "progression/SmelterTypeListItem.h"
#include "progression/SmelterUpgrades.h"
#include "runtime/CollisionEvent.h"
#include "runtime/ObjectPool.h"
#include "support/AssetsFolder.h"
#include "support/DesignerDataHelpers.h"
#include "support/TestWorld.h"
#include "transport/Bar.h"
#include "transport/Smelter.h"
#include "transport/SmeltersSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace smelters_test {

using Game::Pieces::Piece;
using Game::Smelters::Bar;
using Game::Smelters::Smelter;

struct SmelterRows {
  float barMeltTime = 4;
  float oreAmount = 5;
  float barCost = 3;
};

inline std::string SmelterUpgradesJson(const SmelterRows& rows) {
  const auto row = [](float value) {
    return R"("upgrades": [{"level": 0, "priceOfLevelUp": 10, "value": )" + std::to_string(value) + "}]";
  };
  return R"({"tabSprite": "t", "selectedTabSprite": "s", "smelterUpgrades": [
      {"upgradeType": "BarMeltTime", )" +
         row(rows.barMeltTime) + R"(}, {"upgradeType": "OreAmount", )" + row(rows.oreAmount) +
         R"(}, {"upgradeType": "BarCost", )" + row(rows.barCost) + "}]}";
}

// Four ore types owned from the start (ids 1 to 4, all spawning), each a single smallest piece.
inline pieces_test::Data FourOreTypes() {
  pieces_test::Data data;
  data.oreTypes = pieces_test::OreType(1, true, 100, "#Small") + "," + pieces_test::OreType(2, true, 100, "#Small") +
                  "," + pieces_test::OreType(3, true, 100, "#Small", "gold") + "," +
                  pieces_test::OreType(4, true, 100, "#Small", "gold");
  data.maxPieceTypesSpawn = 4;
  data.spawnInterval = 1000;  // the first ball only
  return data;
}

struct SmelterParts {
  platform::SceneObject* object = nullptr;
  Smelter* smelter = nullptr;
  Game::CollisionEvent* top = nullptr;
  platform::SceneObject* wheel = nullptr;
  platform::SpriteRenderer* glow = nullptr;
  platform::ParticleEmitter* particles = nullptr;
};

class SmeltersWorld {
 public:
  testing_support::TestWorld world;

  void Load(const SmelterRows& rows = {}, const pieces_test::Data& data = FourOreTypes()) {
    testing_support::AssetsFolder folder("smelters");
    data.WriteTo(folder);
    folder.Write("settings/SmelterUpgrades.json", SmelterUpgradesJson(rows));
    if (!physics.empty()) folder.Write("settings/Physics.json", physics);
    platform::Registry registry = pieces_test::MakeRegistry();
    registry.AddComponent<Bar>();
    registry.AddSettings<Settings::UI::Tabs::SmelterUpgrades>();
    registry.AddRecord<UI::ListItems::Upgrades::Piece::Smelter::SmelterTypeListItem>();
    const auto layers = [this](platform::SettingsStore& store) {
      platform::PhysicsWorld::Of(Engine()).GetLayers().Configure(store.Get<platform::PhysicsSetup>().ToLayerSetup());
    };
    ASSERT_THAT(testing_support::LoadLines(world.Engine(), registry, folder.Path(), layers), testing::IsEmpty());
    upgrades = &platform::SettingsStore::Of(world.Engine()).Get<Settings::UI::Tabs::SmelterUpgrades>();
    settings.SetGlow(0.3f, 0.5f, platform::AnimationCurve::Linear(0, 0.5f, 1, 1));
    MakeBarTemplate();
  }

  platform::Engine& Engine() { return world.Engine(); }
  Game::Pieces::PiecesController& Pieces() {
    return *Engine().GetScene().Find("Pieces")->GetComponent<Game::Pieces::PiecesController>();
  }
  Game::MoneyManager* Money() { return Engine().GetScene().Find("Money")->GetComponent<Game::MoneyManager>(); }

  // A smelter at (x, 2) with its top trigger, wheel, glow and particles, awake and enabled.
  SmelterParts MakeSmelter(const std::string& name, float x = 0, Game::Tube::TubeNode* buffer = nullptr,
                           Game::Tube::TubeNode* gate = nullptr) {
    SmelterParts parts;
    parts.object = &Engine().CreateObject(name);
    parts.object->SetActive(false);
    parts.object->GetTransform().SetPosition({x, 2, 3});
    parts.top = &Engine().CreateObject("Top", parts.object).AddComponent<Game::CollisionEvent>();
    parts.wheel = &Engine().CreateObject("Wheel", parts.object);
    parts.glow = &Engine().CreateObject("Glow", parts.object).AddComponent<platform::SpriteRenderer>();
    parts.particles = &Engine().CreateObject("Particles", parts.object).AddComponent<platform::ParticleEmitter>();
    parts.smelter = &parts.object->AddComponent<Smelter>();
    parts.smelter->SetReferences(parts.top, barTemplate, upgrades, Money());
    parts.smelter->SetNodes(buffer, gate);
    parts.smelter->SetLook(parts.wheel, parts.glow, parts.particles, &settings, Game::Audio::SoundType::SmeltersWork1);
    parts.object->SetActive(true);
    return parts;
  }

  // A smallest piece of that type outside the controller's count, worth `cost` as a whole ball.
  Piece& Ore(int typeID, float cost, platform::Color color = {1, 1, 1, 1}) {
    Piece* piece = Utilities::ObjectPool::PullOrCreate(Engine().Templates().Find("Small")->GetComponent<Piece>());
    piece->SetTypeID(typeID);
    piece->SetHealthMultiplier(0.25f);
    piece->SetInitialHealth(cost * 0.25f);
    platform::Material material("ore");
    material.SetBaseColor(color);  // the ore's own colour, as the game's materials give it
    piece->SetMaterial(material);
    piece->SetPosition({20, 20, 0});
    return *piece;
  }
  // The live pieces of that type the controller counts.
  std::vector<Piece*> Counted(int typeID) {
    std::vector<Piece*> result;
    for (const auto& handle : Pieces().CurrentActivePieces())
      if (handle.Get() && handle->TypeID() == typeID && !handle->IsRare()) result.push_back(handle.Get());
    return result;
  }

  static void Drop(const SmelterParts& parts, Piece& piece) {
    parts.top->TriggerEnter.Raise(*piece.Object().GetComponent<platform::Collider>());
  }
  void DropMany(const SmelterParts& parts, int typeID, int count, float cost = 40) {
    for (int i = 0; i < count; ++i) Drop(parts, Ore(typeID, cost));
  }

  // Bars in play: pulled from the pool and not retiring.
  std::vector<Bar*> Bars() {
    std::vector<Bar*> bars;
    for (std::size_t i = 0; i < Engine().GetScene().RootCount(); ++i) {
      platform::SceneObject& root = Engine().GetScene().Root(i);
      if (Bar* bar = root.GetComponent<Bar>(); bar && root.ActiveInHierarchy() && !bar->IsRetiring())
        bars.push_back(bar);
    }
    return bars;
  }

  std::string physics;  // the physics layers, when a test needs its own
  const Settings::UI::Tabs::SmelterUpgrades* upgrades = nullptr;
  Game::Smelters::SmeltersSettings settings;
  Bar* barTemplate = nullptr;

 private:
  void MakeBarTemplate() {
    platform::SceneObject& object = Engine().CreateTemplate("Bar");
    object.AddComponent<platform::PhysicsBody>();
    object.AddComponent<platform::BoxCollider>().SetSize({0.9f, 0.3f, 1});
    object.AddComponent<platform::MeshRenderer>();
    barTemplate = &object.AddComponent<Bar>();
  }
};

}  // namespace smelters_test

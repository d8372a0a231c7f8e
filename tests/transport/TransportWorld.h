#pragma once

// A first screen's belt and box in a small headless world: a 9 x 16 screen around the origin, the
// belt's top edge at y -3.1, the box at the belt's right end, and ore pieces made from a template.

#include "core/Costable.h"
#include "core/GameData.h"
#include "core/MoneyManager.h"
#include "platform/SceneObject.h"
#include "platform/data/DataError.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/FieldReader.h"
#include "platform/data/Json.h"
#include "platform/data/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/SpriteRenderer.h"
#include "progression/PieceListItem.h"
#include "progression/UpgradeSettings.h"
#include "progression/UpgradeTypeListItem.h"
#include "runtime/ObjectPool.h"
#include "support/DesignerDataHelpers.h"
#include "support/IncomeFactorDoubles.h"
#include "support/TestWorld.h"
#include "transport/Box.h"
#include "transport/Lamp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace transport_test {

// Stands in for the ore piece: something sold, with a body.
class Ore : public Game::Costable {
 public:
  static constexpr std::string_view TypeName = "TransportTestOre";
};

// The game-wide upgrades (the second screen's unlock at level 0 or 1) and three ore types.
inline std::unique_ptr<Settings::UI::Tabs::UpgradeSettings> ReadUpgrades() {
  constexpr const char* json = R"({"tabSprite": "t", "selectedTabSprite": "s", "allUpgrades": [
    {"upgradeType": "OfflineIncome", "upgrades": [{"level": 0, "priceOfLevelUp": 1, "value": 0}]},
    {"upgradeType": "PieceSpawnInterval", "upgrades": [{"level": 0, "priceOfLevelUp": 1, "value": 0}]},
    {"upgradeType": "Gravity", "upgrades": [{"level": 0, "priceOfLevelUp": 1, "value": 0}]},
    {"upgradeType": "SmeltersUnlock", "upgrades": [{"level": 0, "priceOfLevelUp": 1000, "value": 0},
                                                   {"level": 1, "priceOfLevelUp": 0, "value": 1}]}],
    "piecesUpgrades": [
      {"type": "PieceListItem", "upgrades": [{"level": 1, "priceOfLevelUp": 10, "value": 1}]},
      {"type": "PieceListItem", "upgrades": [{"level": 0, "priceOfLevelUp": 20, "value": 2}]},
      {"type": "PieceListItem", "upgrades": [{"level": 0, "priceOfLevelUp": 40, "value": 4}]}]})";
  platform::Registry registry;
  registry.AddRecord<UI::ListItems::UpgradeTypeListItem>();
  registry.AddRecord<UI::ListItems::Upgrades::Piece::PieceListItem>();
  std::vector<std::string> errors;
  auto settings =
      testing_support::ReadRecord<Settings::UI::Tabs::UpgradeSettings>(registry, json, &errors, "UpgradeSettings.json");
  EXPECT_EQ(errors, std::vector<std::string>{});
  settings->OnPiecesUpgradesChanged();
  return settings;
}

inline platform::SpriteRenderer& AddSprite(platform::SceneObject& object, platform::Vector2 size) {
  auto& sprite = object.AddComponent<platform::SpriteRenderer>();
  sprite.SetSize(size);
  sprite.SetSortingLayer("Game Screen 1");
  return sprite;
}

// A lamp with its two pictures on children, as the scene lays it out.
inline Game::Lamp& MakeLamp(platform::Engine& engine, platform::SceneObject* parent) {
  platform::SceneObject& object = engine.CreateObject("Lamp", parent);
  object.SetActive(false);  // wakes once its pictures are set
  platform::SceneObject& off = engine.CreateObject("Off", &object);
  platform::SceneObject& on = engine.CreateObject("On", &object);
  auto& lamp = object.AddComponent<Game::Lamp>();
  lamp.SetPictures(&AddSprite(on, {0.4f, 0.4f}), &AddSprite(off, {0.4f, 0.4f}));
  object.SetActive(true);
  return lamp;
}

// A box at (3.2, -4.65): its 1.8 x 1.6 picture, an outlet, a lamp and money particles.
struct BoxParts {
  platform::SceneObject* object = nullptr;
  Game::Box* box = nullptr;
  platform::SpriteRenderer* sprite = nullptr;
  platform::SpriteRenderer* tube = nullptr;
  Game::Lamp* lamp = nullptr;
  platform::ParticleEmitter* particles = nullptr;
};

inline BoxParts MakeBox(platform::Engine& engine) {
  BoxParts parts;
  parts.object = &engine.CreateObject("Box");
  parts.object->SetActive(false);
  parts.object->GetTransform().SetPosition({3.2f, -4.65f, 0});
  parts.sprite = &AddSprite(*parts.object, {1.8f, 1.6f});
  parts.tube = &AddSprite(engine.CreateObject("Tube", parts.object), {0.5f, 0.4f});
  parts.lamp = &MakeLamp(engine, parts.object);
  platform::SceneObject& particleObject = engine.CreateObject("Money Particles", parts.object);
  parts.particles = &particleObject.AddComponent<platform::ParticleEmitter>();
  parts.box = &parts.object->AddComponent<Game::Box>();
  parts.box->SetParts(parts.sprite, parts.tube, parts.lamp, parts.particles);
  return parts;
}

inline bool Near(float a, float b, float tolerance = 1e-4f) { return a > b - tolerance && a < b + tolerance; }

}  // namespace transport_test

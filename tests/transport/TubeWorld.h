#pragma once

// The tubes in a small headless world: nodes placed by hand, ore pieces of a few types from
// templates of their own, so the pool hands the same objects out again.

#include "pieces/Piece.h"
#include "platform/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "runtime/ObjectPool.h"
#include "support/TestWorld.h"
#include "transport/TubeNode.h"
#include "transport/TubeSettings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace transport_test {

struct TubeWorld {
  TubeWorld() {
    settings.bufferSize = 10;
    settings.piecesSpeedInTube = 6;
  }

  // A node at `position`, switched on, leading to `next`.
  Game::Tube::TubeNode& Node(const std::string& name, platform::Vector3 position,
                             std::vector<Game::Tube::TubeNode*> next = {}) {
    platform::SceneObject& object = world.Engine().CreateObject(name);
    object.SetActive(false);
    object.GetTransform().SetPosition(position);
    auto& node = object.AddComponent<Game::Tube::TubeNode>();
    node.SetSettings(&settings);
    node.SetNextNodes(std::move(next));
    object.SetActive(true);
    return node;
  }

  // A smallest piece of ore type `type`, at rest at `position`, its mesh tinted `color`.
  Game::Pieces::Piece& Ore(int type, platform::Vector3 position = {},
                           platform::Color color = {0.5f, 0.25f, 0.125f, 0.5f}) {
    Game::Pieces::Piece*& templ = templates[type];
    if (!templ) {
      platform::SceneObject& object = world.Engine().CreateTemplate("Ore " + std::to_string(type));
      object.AddComponent<platform::PhysicsBody>();
      object.AddComponent<platform::BoxCollider>().SetSize({0.2f, 0.2f, 1});
      object.AddComponent<platform::MeshRenderer>();
      templ = &object.AddComponent<Game::Pieces::Piece>();
    }
    Game::Pieces::Piece* piece = Utilities::ObjectPool::PullOrCreate(templ);
    piece->SetTypeID(type);  // the spawner stamps the type on every piece it hands out
    piece->SetPosition(position);
    platform::Material material("Ore");
    material.SetBaseColor(color);  // the ore's own colour, as the game's materials give it
    piece->SetMaterial(material);
    return *piece;
  }

  testing_support::TestWorld world;
  Game::Tube::TubeSettings settings;
  std::map<int, Game::Pieces::Piece*> templates;
};

}  // namespace transport_test

#pragma once

#include "platform/ComponentType.h"
#include "platform/Math.h"
#include "platform/data/SettingsAsset.h"
#include "platform/physics/PhysicsMaterial.h"

#include <string_view>
#include <tuple>

namespace platform {
class DataIssues;
}

namespace Game::Pieces {

// The values every ore piece shares (`settings/PieceSettings.json`).
class PieceSettings : public platform::SettingsAsset {
 public:
  static constexpr std::string_view TypeName = "PieceSettings";

  // Given to a new smallest fragment: x sideways, away from the press, y upwards.
  platform::Vector2 OnPieceCreateForce() const { return onPieceCreateForce; }
  // How many ore types, counted down from the highest bought one, spawn at the same time.
  int MaxPieceTypesSpawn() const { return maxPieceTypesSpawn; }
  // Fraction of the ball's value below which the health must fall before a breakable
  // fragment is made.
  float PieceBreakThreshold() const { return pieceBreakThreshold; }
  const platform::PhysicsMaterial& DefaultPieceMaterial() const { return defaultPieceMaterial; }
  const platform::PhysicsMaterial& SmallestPieceMaterial() const { return smallestPieceMaterial; }

  static auto Fields() {
    using platform::Field;
    return std::tuple{Field{"onPieceCreateForce", &PieceSettings::onPieceCreateForce},
                      Field{"maxPieceTypesSpawn", &PieceSettings::maxPieceTypesSpawn},
                      Field{"pieceBreakThreshold", &PieceSettings::pieceBreakThreshold},
                      Field{"defaultPieceMaterial", &PieceSettings::defaultPieceMaterial},
                      Field{"smallestPieceMaterial", &PieceSettings::smallestPieceMaterial}};
  }
  // At least one type spawns, and the threshold is a fraction from 0 to 1.
  void Validate(platform::DataIssues& issues) const;

  // For tests and tools that build settings in code.
  void SetMaxPieceTypesSpawn(int value) { maxPieceTypesSpawn = value; }
  void SetPieceBreakThreshold(float value) { pieceBreakThreshold = value; }
  void SetOnPieceCreateForce(platform::Vector2 value) { onPieceCreateForce = value; }

 private:
  platform::Vector2 onPieceCreateForce;
  int maxPieceTypesSpawn = 1;
  float pieceBreakThreshold = 0.5f;
  platform::PhysicsMaterial defaultPieceMaterial;
  platform::PhysicsMaterial smallestPieceMaterial;
};

}  // namespace Game::Pieces

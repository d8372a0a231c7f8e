#pragma once

#include "audio/ISoundable.h"
#include "core/Costable.h"
#include "pieces/PieceHolder.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/Math.h"

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace platform {
class Collider;
class DataIssues;
class Material;
class MeshRenderer;
}  // namespace platform

namespace Game::Pieces {

class PieceSettings;

// One lump of ore: a freshly spawned ball or a fragment of one. Every ore type is a tree of
// templates: the ball lists the templates it breaks into, each of those its own, down to the
// smallest pieces, which do not break and are the ones sold or smelted. The piece controller
// does all spawning, crushing and breaking; a piece only reports what happens to it.
//
// Templates never run. Their HealthMultiplier and Parent are filled once by the piece
// controller; a live piece copies both from its template.
class Piece : public Costable, public Audio::ISoundable {
 public:
  static constexpr std::string_view TypeName = "Piece";
  static constexpr std::string_view BallToCrushTag = "Ball To Crush";  // worn inside the pressure zone
  static constexpr std::string_view SmallestPiecesTag = "Smallest Pieces";
  static constexpr std::string_view PressureZoneTag = "Pressure Zone";
  static constexpr std::string_view UntaggedTag = "Untagged";
  static constexpr std::string_view DefaultPiecesLayerName = "Default Pieces";
  static constexpr std::string_view SmallestPiecesLayerName = "Smallest Pieces";
  static constexpr std::string_view PiecesOnConveyorLayerName = "Pieces On Conveyor";
  // Below this height a piece has fallen out of the world.
  static constexpr float LowestHeight = -30;

  platform::Event<Piece&, bool /*entered*/> CrossedPressureZone;
  // This smallest piece touched a piece lying on the conveyor.
  platform::Event<Piece&> SmallestPieceTouchedConveyorPiece;
  platform::Event<Piece&> PieceDestroyed;

  // Writing the cost sets the health to the same value.
  float Cost() const override { return Costable::Cost(); }
  void SetCost(float value) override;
  // Ore clatters onto a belt.
  Audio::SoundType SoundType() const override { return Audio::SoundType::OreHitConveyor; }

  // The share of the whole ball's smallest pieces under this template: 1 for a ball.
  float HealthMultiplier() const { return healthMultiplier; }
  void SetHealthMultiplier(float value) { healthMultiplier = value; }
  // On a template: the template one level up (null for a ball).
  Piece* Parent() const { return parent.Get(); }
  void SetParent(Piece* value) { parent = value; }
  bool IsRare() const { return isRare; }
  void SetRare(bool value) { isRare = value; }
  int TypeID() const { return typeID; }
  void SetTypeID(int value) { typeID = value; }
  float Health() const { return health; }
  void SetHealth(float value) { health = value; }
  float InitialHealth() const { return initialHealth; }
  void SetInitialHealth(float value) { initialHealth = value; }
  // The value of the whole ball this piece came from (for a rare ball, its initial health).
  float InitalCost() const { return initialHealth / healthMultiplier; }

  bool IsBreakable() const { return isBreakable && !breakPieces.empty(); }
  const std::vector<platform::Handle<Piece>>& BreakPieces() const { return breakPieces; }
  const PieceSettings* GetPieceSettings() const { return pieceSettings; }

  // The body's rotation (the object's when it has no body).
  platform::Quaternion Rotation() const;
  void SetRotation(platform::Quaternion value);
  // The look of the piece's mesh; a piece without a mesh has the plain default look.
  const platform::Material& GetMaterial() const;
  void SetMaterial(const platform::Material& value);
  // Where the piece is drawn: its mesh's sorting layer, and whether only inside the masks of
  // its screen. Code that carries it across screens draws it elsewhere for a while; it is drawn
  // as its template says again when it is next taken from the pool.
  void SetScreenLayer(const std::string& sortingLayer, bool insideMask = true);
  // Told once when the piece is retired; cleared then, and when the piece leaves play.
  PieceHolder* Holder() const { return holder; }
  void SetHolder(PieceHolder* value) { holder = value; }

  // The layer numbers of the piece layers in the current engine's physics (-1 when unnamed).
  static int DefaultPiecesLayer();
  static int SmallestPiecesLayer();
  static int PiecesOnConveyorLayer();

  // Asked of a fragment template while a piece breaks: should a fragment of it be made now?
  // cost: the value of the whole ball; health: the crushed piece's remaining health. A piece in
  // play always answers false.
  bool ShouldCreateBreakPart(float cost, float health) const;
  // How many smallest pieces this piece finally breaks into.
  int GetLastPiecesAmount() const;
  // Appends every template below this one, depth first, and links each to its parent.
  void GetChildren(std::vector<Piece*>& list);

  // Retires the piece (see Costable::Push), then raises PieceDestroyed.
  void Push(bool addMoney = false) override;

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    return std::tuple{Field{"isBreakable", &Piece::isBreakable}, Field{"breakPieces", &Piece::breakPieces},
                      Field{"pieceSettings", &Piece::pieceSettings, FieldUse::Required}};
  }
  // Fragments are references to templates of their own, never this piece's own objects (a copy
  // of the piece would copy them along); no template lies below itself; a piece that does not
  // break lists no fragments.
  void Validate(platform::DataIssues& issues) const;

  // For templates built in code.
  void SetBreakable(bool value) { isBreakable = value; }
  void SetBreakPieces(std::vector<platform::Handle<Piece>> value) { breakPieces = std::move(value); }
  void SetPieceSettings(const PieceSettings* value) { pieceSettings = value; }

  // Neutral tag, the default pieces layer, the surface for its kind, at rest; then checks its
  // height at once and every second.
  void OnEnable() override;
  // Drops every subscriber of its four events.
  void OnDisable() override;
  void OnCollisionEnter(const platform::Collision& collision) override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;

 private:
  platform::Routine WatchHeight();
  platform::Collider* PieceCollider();
  platform::MeshRenderer* PieceMeshRenderer() const;

  bool isBreakable = false;
  std::vector<platform::Handle<Piece>> breakPieces;
  const PieceSettings* pieceSettings = nullptr;

  float healthMultiplier = 1;
  platform::Handle<Piece> parent;
  bool isRare = false;
  int typeID = 0;
  float health = 0;
  float initialHealth = 0;
  platform::Handle<platform::Collider> pieceCollider;
  mutable platform::Handle<platform::MeshRenderer> meshRenderer;
  PieceHolder* holder = nullptr;
  std::string templateScreenLayer;
  bool templateInsideMask = true;
  bool templateScreenLayerKnown = false;
};

}  // namespace Game::Pieces

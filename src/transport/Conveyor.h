#pragma once

#include "audio/SoundType.h"
#include "core/ISuspendable.h"
#include "core/MoneyManager.h"
#include "pieces/PieceBelt.h"
#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Rect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/RectTransform.h"
#include "runtime/CollisionEvent.h"
#include "runtime/Reference.h"
#include "screens/GameScreenController.h"  // before the manager: its settings hold screens
#include "screens/GameScreensManager.h"
#include "screens/IGameScreenComponent.h"
#include "transport/Box.h"

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace platform {
class Collider;
class DataIssues;
class PhysicsBody;
class SceneObject;
class Collision;
}  // namespace platform
namespace Game::Audio {
class AudioSourceListener;
class Sound;
}  // namespace Game::Audio
namespace Settings::UI::Tabs {
class UpgradeSettings;
}

// The belt along the bottom of a game screen. Every body that touches its collider is captured
// and, every physics step, driven right at the belt's speed, which ramps up while many bodies
// ride and settles back when few do. At the right end, a destruction zone just beyond the
// screen's edge sells what arrives (the last belt always; the first only while the second screen
// is locked); without it, pieces fall off the end into the tubes.
//
// The belt's own sprite is stretched over the camera's width; its collider may sit on another
// object, whose contacts are then forwarded by a CollisionEvent put there.
class Conveyor : public Game::Pieces::PieceBelt,
                 public Game::ISuspendable,
                 public Game::GameScreen::IGameScreenComponent {
 public:
  static constexpr std::string_view TypeName = "Conveyor";
  static constexpr std::string_view PiecesOnConveyorLayerName = "Pieces On Conveyor";
  static constexpr std::string_view DestructionZoneName = "Destruction Zone";
  static constexpr std::string_view DividerName = "Divider";
  static constexpr platform::Vector3 DestructionZoneSize{10, 10, 5};
  static constexpr float SuspendRampTime = 0.15f;
  static constexpr float SoundFadeTime = 0.15f;

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    using platform::Range;
    using C = Conveyor;
    return std::tuple{
        Field{"moneyPanel", &C::moneyPanel},
        Field{"dividerSprite", &C::dividerSprite, FieldUse::Sprite},
        Field{"mainCamera", &C::mainCamera},
        Field{"conveyorCollider", &C::conveyorCollider, FieldUse::Required},
        Field{"moneyManager", &C::moneyManager},
        Field{"gameScreensManager", &C::gameScreensManager},
        Field{"soundType", &C::soundType},
        Field{"box", &C::box},
        Field{"destructionZoneOffsetFromScreenEdge", &C::destructionZoneOffsetFromScreenEdge},
        Field{"distanceBetweenDividers", &C::distanceBetweenDividers, Range::AtLeast(0)},
        Field{"dividersOffsetFromTop", &C::dividersOffsetFromTop},
        Field{"leftOffset", &C::leftOffset},
        Field{"defaultSpeed", &C::defaultSpeed, Range::AtLeast(0)},
        Field{"maxSpeed", &C::maxSpeed, Range::AtLeast(0)},
        Field{"piecesAmountAfterWhichAccelerate", &C::piecesAmountAfterWhichAccelerate, Range::AtLeast(0)},
        Field{"accelerationSpeed", &C::accelerationSpeed, Range::AtLeast(0)},
        Field{"slowingDownSpeed", &C::slowingDownSpeed, Range::AtLeast(0)},
        Field{"isLast", &C::isLast},
        Field{"playSound", &C::playSound},
        Field{"upgradeSettings", &C::upgradeSettings}};
  }
  // A top speed below the resting speed, or dividers without a positive spacing, are refused;
  // the last belt needs the screens manager for the width of the zone it spans.
  void Validate(platform::DataIssues& issues) const;

  // ---- Set-up in code (the scene sets the same fields from its file).
  void SetReferences(platform::BoxCollider* collider, Game::Box* beltBox, Game::MoneyManager* money,
                     platform::Camera* camera, const Settings::UI::Tabs::UpgradeSettings* upgrades);
  void SetScreens(Game::GameScreen::GameScreensManager* manager, bool last);
  void SetMoneyPanel(platform::ui::RectTransform* panel);
  void SetSpeeds(float resting, float top, int bodiesBeforeAccelerating, float acceleration, float slowingDown);
  void SetOffsets(float zoneOffsetFromScreenEdge, float colliderLeftOffset);
  void SetDividers(std::string sprite, float spacing, float offsetFromTop);
  void SetSound(Game::Audio::SoundType running, bool playAtStart);

  // A smallest piece landed on a piece already riding: it gets the belt's layer, but only touching
  // the belt itself captures it. Null is ignored.
  void OnSmallestPieceTouchedConveyorPiece(Game::Pieces::Piece* piece) override;

  // The tubes' back-pressure (first belt only): ramp the pace to 0, or back to 1, over 0.15 s.
  // A repeat is ignored; a call during the other's ramp turns it around from where it got.
  void Suspend() override;
  void Resume() override;
  void SetGameScreenBounds(const platform::Rect& bounds) override {
    gameScreenBounds = bounds;
    hasGameScreenBounds = true;
  }

  float CurrentSpeed() const { return currentSpeed; }
  float SpeedMultiplier() const { return speedMultiplier.Value(); }
  // What moves bodies and dividers: the ramped speed times the pace.
  float AppliedSpeed() const { return currentSpeed * speedMultiplier.Value(); }
  bool IsSuspended() const { return isSuspended; }
  bool IsLast() const { return isLast; }
  int CarriedCount() const { return static_cast<int>(rOnConveyor.size()); }
  bool Carries(const platform::PhysicsBody& body) const;
  // Null once the zone was removed, or when the belt has none.
  platform::SceneObject* DestructionZone() const;
  int DividerCount() const { return static_cast<int>(dividers.size()); }
  platform::SceneObject* Divider(int index) const;
  // Width of the main camera's view, in world units.
  float ScreenWidthInUnits() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Lays the belt out a frame later, once the screens and the objects it measures are placed.
  void Start() override;
  void FixedUpdate() override;
  // Contacts of a collider on the belt's own object.
  void OnCollisionEnter(const platform::Collision& collision) override;

 private:
  platform::Routine Layout();
  platform::Routine MoveDividers(platform::Vector2 start, platform::Vector2 end);
  void OnConveyorContact(const platform::Collision& collision);
  void OnDestructionZoneEnter(platform::Collider& other);
  void OnSmeltersUnlocked();
  bool HasDestructionZone() const;
  platform::Rect ScreenBounds() const;
  void Forget(const platform::PhysicsBody* body);
  void RampMultiplier(float target);
  void TakeRunningSound();
  void UpdateRunningSound(float applied);
  void PlayHitSound(const platform::SceneObject& object);

  // Designer fields.
  platform::Handle<platform::ui::RectTransform> moneyPanel;
  std::string dividerSprite;
  platform::Handle<platform::Camera> mainCamera;
  platform::Handle<platform::BoxCollider> conveyorCollider;
  platform::Handle<Game::MoneyManager> moneyManager;
  platform::Handle<Game::GameScreen::GameScreensManager> gameScreensManager;
  platform::Handle<Game::Box> box;
  float destructionZoneOffsetFromScreenEdge = 1;
  float distanceBetweenDividers = 0.5f;
  float dividersOffsetFromTop = 0.05f;
  float leftOffset = 0;
  float defaultSpeed = 0;
  float maxSpeed = 0;
  int piecesAmountAfterWhichAccelerate = 0;
  float accelerationSpeed = 0;
  float slowingDownSpeed = 0;
  bool isLast = false;
  Game::Audio::SoundType soundType = Game::Audio::SoundType::ConveyorWorkCycle1;
  bool playSound = false;
  const Settings::UI::Tabs::UpgradeSettings* upgradeSettings = nullptr;

  // Run-time state.
  platform::Rect gameScreenBounds;
  bool hasGameScreenBounds = false;
  // A flat list with swap-removal: a handful of bodies, walked every step without allocating.
  std::vector<platform::Handle<platform::PhysicsBody>> rOnConveyor;
  float currentSpeed = 0;
  Utilities::Reference<float> speedMultiplier{1.0f};
  platform::RoutineHandle changeMultiplierRoutine;
  bool isSuspended = false;
  std::vector<platform::Handle<platform::SceneObject>> dividers;
  platform::Handle<platform::SpriteRenderer> tiledSpriteRenderer;
  platform::Handle<Game::CollisionEvent> destroyingPiecesZone;
  platform::Handle<Game::CollisionEvent> conveyorCollision;
  int piecesOnConveyorLayer = -1;
  platform::Handle<Game::Audio::AudioSourceListener> conveyorWorkCycleAudio;
  const Game::Audio::Sound* conveyorWorkCycleAudioSetting = nullptr;
  bool runningSoundOn = false;  // started by the belt and not yet told to fade out

  platform::EventToken contactToken;
  platform::EventToken unlockToken;
  platform::Event<>* unlockEvent = nullptr;
};

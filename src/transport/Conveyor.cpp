/*
 * Carries whatever lands on the belt towards its right end, where a trigger past the screen edge
 * sells it. Awake finds the layer and the contact relay, OnEnable subscribes, and Start launches
 * Layout, which a frame later places the belt, collider, trigger, box and dividers from the
 * screen's rectangle. Contacts fill rOnConveyor; FixedUpdate prunes that list, adapts currentSpeed
 * to its length and drives the bodies. Bodies, hum and dividers take their speed from
 * AppliedSpeed, so they stay in step. An unlock removes the trigger and hides the box's outlet.
 */
#include "transport/Conveyor.h"

#include "audio/AudioSourceListener.h"
#include "audio/ISoundable.h"
#include "audio/Sound.h"
#include "audio/SoundSettings.h"
#include "core/Costable.h"
#include "core/MoneyManager.h"
#include "core/PlayCounters.h"
#include "pieces/Piece.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/data/DataIssues.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/RectTransform.h"
#include "progression/UpgradeSettings.h"
#include "runtime/CollisionEvent.h"
#include "runtime/CoroutineUtils.h"
#include "screens/CameraUtils.h"
#include "screens/GameScreenController.h"
#include "screens/GameScreensManager.h"
#include "transport/Box.h"

#include <algorithm>
#include <utility>

namespace {
// Room for every body a busy belt carries, so capturing one never allocates during play.
constexpr std::size_t ReservedBodies = 128;
// World z values the layout writes: for a collider on an object of its own, for the belt and its
// dividers, and for the box.
constexpr float ColliderDepth = -0.5f;
constexpr float BeltDepth = 5;
constexpr float BoxDepth = -5;
}  // namespace

void Conveyor::Validate(platform::DataIssues& issues) const {
  // Equal speeds pass: such a belt never accelerates, and UpdateRunningSound copes with the empty
  // span.
  if (maxSpeed < defaultSpeed) issues.Add("maxSpeed", "the top speed must not be below defaultSpeed");
  if (!dividerSprite.empty() && !(distanceBetweenDividers > 0))
    issues.Add("distanceBetweenDividers", "dividers need a positive spacing");
  if (isLast && !gameScreensManager)
    issues.Add("gameScreensManager", "the last belt spans the intermediate zone the screens manager measures");
}

void Conveyor::SetReferences(platform::BoxCollider* collider, Game::Box* beltBox, Game::MoneyManager* money,
                             platform::Camera* camera, const Settings::UI::Tabs::UpgradeSettings* upgrades) {
  conveyorCollider = collider;
  box = beltBox;
  moneyManager = money;
  mainCamera = camera;
  upgradeSettings = upgrades;
}

void Conveyor::SetScreens(Game::GameScreen::GameScreensManager* manager, bool last) {
  gameScreensManager = manager;
  isLast = last;
}

void Conveyor::SetMoneyPanel(platform::ui::RectTransform* panel) { moneyPanel = panel; }

void Conveyor::SetSpeeds(float resting, float top, int bodiesBeforeAccelerating, float acceleration,
                         float slowingDown) {
  // currentSpeed is not touched here. Awake and then Layout start it from defaultSpeed, so speeds
  // set before them apply from the first step.
  defaultSpeed = resting;
  maxSpeed = top;
  piecesAmountAfterWhichAccelerate = bodiesBeforeAccelerating;
  accelerationSpeed = acceleration;
  slowingDownSpeed = slowingDown;
}

void Conveyor::SetOffsets(float zoneOffsetFromScreenEdge, float colliderLeftOffset) {
  destructionZoneOffsetFromScreenEdge = zoneOffsetFromScreenEdge;
  leftOffset = colliderLeftOffset;
}

void Conveyor::SetSound(Game::Audio::SoundType running, bool playAtStart) {
  // TakeRunningSound reads both values during the layout; once it has taken a source, a change
  // here no longer reaches it.
  soundType = running;
  playSound = playAtStart;
}

void Conveyor::SetDividers(std::string sprite, float spacing, float offsetFromTop) {
  // Has to be set before the layout runs: the dividers are made and spaced once, ahead of the
  // endless loop that moves them.
  dividerSprite = std::move(sprite);
  distanceBetweenDividers = spacing;
  dividersOffsetFromTop = offsetFromTop;
}

bool Conveyor::Carries(const platform::PhysicsBody& body) const {
  // A handle whose body is gone yields null and so never matches.
  return std::any_of(rOnConveyor.begin(), rOnConveyor.end(),
                     [&](const platform::Handle<platform::PhysicsBody>& h) { return h.Get() == &body; });
}

platform::SceneObject* Conveyor::DestructionZone() const {
  Game::CollisionEvent* zone = destroyingPiecesZone.Get();
  // The handle can still lead to an object already marked destroyed, so that case counts as no
  // zone too.
  return zone && !zone->Object().IsDestroyed() ? &zone->Object() : nullptr;
}

// The index is not checked and must lie within dividers; a divider that was destroyed gives null.
platform::SceneObject* Conveyor::Divider(int index) const { return dividers[static_cast<std::size_t>(index)].Get(); }

float Conveyor::ScreenWidthInUnits() const {
  const platform::Camera* camera = mainCamera.Get();
  if (!camera) camera = Game::Camera::CameraUtils::MainCamera();
  // Without a camera the belt spans its own screen, which the camera would show.
  return camera ? Game::Camera::CameraUtils::Bounds(*camera).Width() : ScreenBounds().Width();
}

// Tries the rectangle handed over by the screen, then the nearest screen controller among the
// parents, then the camera's view. Without a camera either, the result is an empty rectangle.
platform::Rect Conveyor::ScreenBounds() const {
  if (hasGameScreenBounds) return gameScreenBounds;
  // A screen hands its rectangle only to what is switched on when the screens are laid out; a
  // belt whose screen woke later reads it from the screen itself.
  for (const platform::SceneObject* o = Object().Parent(); o; o = o->Parent())
    if (const auto* screen = o->GetComponent<Game::GameScreen::GameScreenController>()) return screen->Bounds();
  platform::Log::Error("Conveyor on \"{}\": no game screen rectangle; the belt spans the camera's view",
                       Object().Name());
  const platform::Camera* camera = mainCamera.Get();
  if (!camera) camera = Game::Camera::CameraUtils::MainCamera();
  return camera ? Game::Camera::CameraUtils::Bounds(*camera) : platform::Rect{};
}

// The last belt and a belt without upgrade settings always sell. Any other sells only while
// SmeltersUnlock is at level 0; from level 1 on the layout makes no trigger and the box starts
// with its lamp on.
bool Conveyor::HasDestructionZone() const {
  if (isLast || !upgradeSettings) return true;
  return upgradeSettings->GetCurrentUpgrade(UI::ListItems::UpgradeType::SmeltersUnlock).Level() == 0;
}

// ---- Lifecycle

void Conveyor::Awake() {
  rOnConveyor.reserve(ReservedBodies);
  currentSpeed = defaultSpeed;
  tiledSpriteRenderer = GetComponent<platform::SpriteRenderer>();
  piecesOnConveyorLayer = platform::PhysicsWorld::Of(GetEngine()).GetLayers().IndexOf(PiecesOnConveyorLayerName);
  if (piecesOnConveyorLayer < 0)
    platform::Log::Error("Conveyor on \"{}\": no physics layer \"{}\"; carried bodies keep their layers",
                         Object().Name(), PiecesOnConveyorLayerName);
  // Contacts of a collider on another object do not reach this component's OnCollisionEnter, so a
  // CollisionEvent over there passes them on; one already present is reused. A collider on the
  // belt's own object needs no relay.
  if (platform::BoxCollider* collider = conveyorCollider.Get(); collider && &collider->Object() != &Object()) {
    platform::SceneObject& target = collider->Object();
    Game::CollisionEvent* events = target.GetComponent<Game::CollisionEvent>();
    conveyorCollision = events ? events : &target.AddComponent<Game::CollisionEvent>();
  }
}

void Conveyor::OnEnable() {
  // The callbacks hold a bare this, so OnDisable has to remove them.
  if (Game::CollisionEvent* events = conveyorCollision.Get())
    contactToken = events->CollisionEnter.Subscribe([this](const platform::Collision& c) { OnConveyorContact(c); });
  if (!isLast && upgradeSettings) {
    // The event is remembered so that OnDisable unsubscribes from this very one, even if
    // SetReferences has changed the settings since.
    unlockEvent = &upgradeSettings->GetUpgradeListItem(UI::ListItems::UpgradeType::SmeltersUnlock).LevelIncreased();
    unlockToken = unlockEvent->Subscribe([this] { OnSmeltersUnlocked(); });
  }
}

void Conveyor::OnDisable() {
  if (Game::CollisionEvent* events = conveyorCollision.Get()) events->CollisionEnter.Unsubscribe(contactToken);
  if (unlockEvent) unlockEvent->Unsubscribe(unlockToken);
  unlockEvent = nullptr;
}

void Conveyor::Start() { StartCoroutine(Layout()); }

// ---- Layout

void Conveyor::TakeRunningSound() {
  const Game::Audio::SoundSettings* sounds = Game::Audio::SoundSettings::Current();
  if (!sounds) return;
  conveyorWorkCycleAudio = sounds->GetAudioSource(soundType);
  conveyorWorkCycleAudioSetting = &sounds->GetSound(soundType);
  if (Game::Audio::AudioSourceListener* audio = conveyorWorkCycleAudio.Get(); audio && playSound) {
    audio->Play(true);
    // Tells UpdateRunningSound that the hum is already on, so it does not start it again while it
    // plays.
    runningSoundOn = true;
  }
}

platform::Routine Conveyor::Layout() {
  TakeRunningSound();
  co_await platform::NextFrame{};
  // The sound manager builds its wrappers in its own Start, which may come after this one.
  if (!conveyorWorkCycleAudio) TakeRunningSound();

  const float screenWidth = ScreenWidthInUnits();
  Game::GameScreen::GameScreensManager* manager = gameScreensManager.Get();
  // Zero for every belt but the last, which reduces the formulas below to the plain screen width.
  const float zoneWidth = isLast && manager ? manager->IntermediateZoneWidth() : 0;
  platform::SpriteRenderer* belt = tiledSpriteRenderer.Get();
  const float beltHeight = belt ? belt->Size().y : 0;
  const platform::Rect bounds = ScreenBounds();
  const bool zone = HasDestructionZone();

  if (belt) belt->SetSize({screenWidth + zoneWidth, beltHeight});
  currentSpeed = defaultSpeed;

  platform::Transform& transform = Object().GetTransform();
  // Without a money panel the belt keeps the height the scene gave it.
  float panelY = transform.Position().y - beltHeight / 2;
  const platform::Camera* camera = mainCamera.Get();
  if (!camera) camera = Game::Camera::CameraUtils::MainCamera();
  if (const platform::ui::RectTransform* panel = moneyPanel.Get(); panel && camera) {
    // The panel's position is in screen pixels and has to be converted before it can serve as a
    // world height.
    const platform::Vector3 screen = panel->Object().GetTransform().Position();
    panelY = camera->ScreenToWorldPoint({screen.x, screen.y, 0}).y;
  }
  const platform::Vector2 anchor{bounds.Center().x, panelY};
  // panelY becomes the belt's lower edge, hence the half height. The shift left puts the extra
  // width over the intermediate zone: with a screen from -5 to 5 and a zone 2 wide, the belt is 12
  // wide, centred on -1, and spans -7 to 5, so its right end still meets the screen's.
  transform.SetPosition({anchor.x - zoneWidth / 2, anchor.y + beltHeight / 2, BeltDepth});

  const float zoneOffset = zone ? destructionZoneOffsetFromScreenEdge : 0;
  if (platform::BoxCollider* collider = conveyorCollider.Get()) {
    platform::Vector3 size = collider->Size();
    // The collider reaches leftOffset past the left end and zoneOffset past the right. For a
    // screen 10 wide with offsets 2 and 1 it is 13 wide and its centre moves by -0.5, so it spans
    // -7 to 6 around a belt at 0.
    size.x = bounds.Width() + zoneOffset + leftOffset + zoneWidth;
    collider->SetSize(size);
    platform::Vector3 center = collider->Center();
    // This adds to the centre the scene gave, so running the layout twice would shift the collider
    // twice.
    center.x += (zoneOffset - leftOffset) / 2;
    collider->SetCenter(center);
    // On the belt's own object the belt's place is already the collider's.
    if (platform::SceneObject& holder = collider->Object(); &holder != &Object()) {
      platform::Transform& t = holder.GetTransform();
      platform::Vector3 local = t.LocalPosition();
      // x is set in the parent's space and z in the world's. The world position must be read after
      // the local change, or writing it back would undo the new x.
      local.x = 0;
      t.SetLocalPosition(local);
      platform::Vector3 world = t.Position();
      world.z = ColliderDepth;
      t.SetPosition(world);
    }
  }

  if (zone) {
    platform::SceneObject& zoneObject = GetEngine().CreateObject(std::string(DestructionZoneName), &Object());
    zoneObject.SetLayer(Object().Layer());
    // Half the zone's width is added so that its left edge, not its centre, lies at the offset.
    // With the screen ending at 5, an offset of 1 and a zone 2 wide, the centre is at 7 and a
    // piece is sold once it reaches 6, out of view.
    zoneObject.GetTransform().SetPosition(
        {bounds.xMax + DestructionZoneSize.x / 2 + destructionZoneOffsetFromScreenEdge, transform.Position().y, 0});
    auto& trigger = zoneObject.AddComponent<platform::BoxCollider>();
    trigger.SetTrigger(true);
    trigger.SetSize(DestructionZoneSize);
    auto& events = zoneObject.AddComponent<Game::CollisionEvent>();
    // The zone is the belt's child, so it never outlives the belt.
    events.TriggerEnter.Subscribe([this](platform::Collider& other) { OnDestructionZoneEnter(other); });
    destroyingPiecesZone = &events;
  }

  if (Game::Box* beltBox = box.Get()) {
    platform::Vector3 p = beltBox->Position();
    // Puts the right edge of the box's picture on the right edge of the screen.
    p.x = bounds.xMax - beltBox->Bounds().Width() / 2;
    p.z = BoxDepth;
    beltBox->SetPosition(p);
    // The outlet shows exactly when this belt has a trigger to sell with.
    beltBox->Initialize(zone);
  }

  if (!dividerSprite.empty()) {
    if (distanceBetweenDividers > 0) {
      // The start lies a full zone width left of the screen, the end half of one right of it;
      // MoveDividers widens this path by one divider so that none appears or vanishes in view.
      const platform::Vector2 start =
          platform::Vector2{anchor.x, panelY} -
          platform::Vector2{screenWidth / 2 + zoneWidth, dividersOffsetFromTop - beltHeight / 2};
      const platform::Vector2 end =
          platform::Vector2{anchor.x, panelY} + platform::Vector2{screenWidth / 2 + zoneWidth / 2, 0};
      StartCoroutine(MoveDividers(start, end));
    } else {
      platform::Log::Error("Conveyor on \"{}\": divider spacing {} is not positive; no dividers", Object().Name(),
                           distanceBetweenDividers);
    }
  }
}

platform::Routine Conveyor::MoveDividers(platform::Vector2 start, platform::Vector2 end) {
  const platform::SpriteRenderer* belt = tiledSpriteRenderer.Get();
  const std::string layer = belt ? belt->SortingLayer() : std::string("Default");
  // One above the belt in the same sorting layer, so the dividers are drawn over it.
  const int order = (belt ? belt->OrderInLayer() : 0) + 1;
  const auto makeDivider = [&]() -> platform::SpriteRenderer& {
    platform::SceneObject& object = GetEngine().CreateObject(std::string(DividerName), &Object());
    auto& sprite = object.AddComponent<platform::SpriteRenderer>();
    sprite.SetSprite(dividerSprite);
    sprite.SetSortingLayer(layer);
    sprite.SetOrderInLayer(order);
    sprite.SetVisibleInsideMask(false);
    dividers.emplace_back(&object);
    return sprite;
  };

  // The first divider measures the picture the others share.
  const platform::Vector2 dividerSize = makeDivider().Size();
  const float w = dividerSize.x;
  const float h = dividerSize.y;
  // With a path from -5 to 5, dividers 1 wide and a spacing of 2, distance is 11 and count 5.
  // Together with the measuring divider that makes six, at -5.5, -3.5 and so on up to 4.5, and
  // they wrap at 5.5.
  const float distance = (start - end).Length() + w;
  const int count = static_cast<int>(distance / distanceBetweenDividers);
  dividers.reserve(static_cast<std::size_t>(count) + 1);
  for (int i = 1; i <= count; ++i) makeDivider();
  for (int i = 0; i <= count; ++i)
    if (platform::SceneObject* divider = dividers[static_cast<std::size_t>(i)].Get())
      divider->GetTransform().SetPosition(
          {start.x + distanceBetweenDividers * static_cast<float>(i) - w / 2, start.y + h / 2, BeltDepth});

  const float wrapX = end.x + w / 2;
  for (;;) {
    const float step = AppliedSpeed() * GetEngine().Time().DeltaTime();
    for (const platform::Handle<platform::SceneObject>& handle : dividers) {
      platform::SceneObject* divider = handle.Get();
      if (!divider) continue;
      platform::Transform& t = divider->GetTransform();
      platform::Vector3 p = t.Position();
      p.x += step;
      // Going back by the whole distance keeps the overshoot: in the example 5.6 becomes -5.4.
      // Snapping to the start would make the spacing drift.
      if (p.x > wrapX) p.x -= distance;
      t.SetPosition(p);
    }
    co_await platform::NextFrame{};
  }
}

// ---- Physics

void Conveyor::FixedUpdate() {
  // Drops bodies that are gone, switched off or kinematic. The last entry fills the gap, as order
  // does not matter here, and i stays put so that the moved entry is checked too.
  for (std::size_t i = 0; i < rOnConveyor.size();) {
    const platform::PhysicsBody* body = rOnConveyor[i].Get();
    if (body && body->IsActiveAndEnabled() && !body->IsKinematic()) {
      ++i;
      continue;
    }
    rOnConveyor[i] = rOnConveyor.back();
    rOnConveyor.pop_back();
  }

  const float dt = GetEngine().Time().DeltaTime();
  // The count must exceed the threshold: with 10, the eleventh body starts the acceleration. At 1
  // unit per second squared and steps of 0.02 s the speed grows by 0.02 a step up to maxSpeed, and
  // falls back by slowingDownSpeed once 10 or fewer remain.
  if (static_cast<int>(rOnConveyor.size()) > piecesAmountAfterWhichAccelerate)
    currentSpeed = std::min(currentSpeed + accelerationSpeed * dt, maxSpeed);
  else if (currentSpeed > defaultSpeed)
    currentSpeed = std::max(currentSpeed - slowingDownSpeed * dt, defaultSpeed);

  const float applied = AppliedSpeed();
  UpdateRunningSound(applied);
  for (const platform::Handle<platform::PhysicsBody>& handle : rOnConveyor) {
    // No null check is needed: the pruning at the top of this step left only live bodies.
    platform::PhysicsBody* body = handle.Get();
    // The vertical speed is kept so that bodies still fall and settle, while the horizontal one is
    // overwritten each step and cancels any sideways bounce.
    body->SetVelocity({applied, body->Velocity().y, 0});
  }
}

void Conveyor::UpdateRunningSound(float applied) {
  Game::Audio::AudioSourceListener* audio = conveyorWorkCycleAudio.Get();
  if (!audio || !conveyorWorkCycleAudioSetting) return;
  // The fade-out is asked for once: asked again every step, it would start over and never end.
  if (applied <= 0) {
    if (runningSoundOn && audio->IsPlaying()) audio->Stop(SoundFadeTime);
    runningSoundOn = false;
  } else if (!runningSoundOn || !audio->IsPlaying()) {
    // Looped, so the hum has no seam; a clip stopped from elsewhere is restarted here.
    audio->Play(SoundFadeTime, true);
    runningSoundOn = true;
  }
  // Equal speeds leave nothing to map: the belt hums at its lowest pitch.
  const float span = maxSpeed - defaultSpeed;
  // Maps defaultSpeed to the lowest pitch and maxSpeed to the highest. With speeds 2 and 4 and
  // pitches 0.9 to 1.1, an applied speed of 3 gives 1.0; below defaultSpeed the clamp holds the
  // lowest pitch.
  const float t = span > 0 ? std::clamp((applied - defaultSpeed) / span, 0.0f, 1.0f) : 0.0f;
  const float low = conveyorWorkCycleAudioSetting->MinPitch();
  audio->SetPitch(low + (conveyorWorkCycleAudioSetting->MaxPitch() - low) * t);
}

void Conveyor::PlayHitSound(const platform::SceneObject& object) {
  const auto* soundable = object.GetComponent<Game::Audio::ISoundable>();
  if (!soundable) return;
  Game::Audio::AudioSourceListener* audio = Game::Audio::SoundSettings::Source(soundable->SoundType());
  if (!audio) return;
  // Each landing at its own pitch, from the range of the entry that sounds.
  audio->SetRandomPitch();
  audio->PlayOneShot();
}

void Conveyor::OnCollisionEnter(const platform::Collision& collision) {
  // Other colliders on the belt's object report here too, and touching those must not put a body
  // on the belt.
  if (&collision.ThisCollider() == static_cast<const platform::Collider*>(conveyorCollider.Get()))
    OnConveyorContact(collision);
}

void Conveyor::OnConveyorContact(const platform::Collision& collision) {
  platform::PhysicsBody* body = collision.OtherBody();
  if (!body) return;
  if (piecesOnConveyorLayer >= 0) body->Object().SetLayer(piecesOnConveyorLayer);
  // A body that bounces makes contact repeatedly. Keeping one entry per body matters twice: the
  // list's length sets the acceleration, and Forget removes only the first match.
  if (!Carries(*body)) rOnConveyor.emplace_back(body);
  PlayHitSound(body->Object());
}

void Conveyor::OnSmallestPieceTouchedConveyorPiece(Game::Pieces::Piece* piece) {
  if (!piece || piecesOnConveyorLayer < 0) return;
  // Changes the layer only. The piece does not join rOnConveyor here, so the belt starts to drive
  // it only after a contact of its own.
  piece->Object().SetLayer(piecesOnConveyorLayer);
}

void Conveyor::Forget(const platform::PhysicsBody* body) {
  if (!body) return;
  for (std::size_t i = 0; i < rOnConveyor.size(); ++i) {
    if (rOnConveyor[i].Get() != body) continue;
    rOnConveyor[i] = rOnConveyor.back();
    rOnConveyor.pop_back();
    return;
  }
}

void Conveyor::OnDestructionZoneEnter(platform::Collider& other) {
  Game::Costable* costable = other.Object().GetComponent<Game::Costable>();
  // One already on its way to the pool was sold (or swallowed) once: no second show of money.
  if (!costable || costable->IsRetiring()) return;
  // Taken off the list before it is retired, so the belt no longer drives a body on its way to the
  // pool.
  Forget(costable->Body());
  if (Game::Box* beltBox = box.Get())
    beltBox->AddMoney(moneyManager ? moneyManager->GetCost(*costable) : costable->Cost());
  Game::PlayCounters& counters = Game::PlayCounters::Of(GetEngine());
  ++counters.piecesSold;
  if (const auto* piece = dynamic_cast<const Game::Pieces::Piece*>(costable); piece && piece->IsRare())
    ++counters.rarePiecesSold;
  // Comes last because it retires the costable; its cost and rarity have to be read before that.
  costable->Push(true);
}

// Harmless when the level rises again: the handle is empty by then and HideTube returns early.
void Conveyor::OnSmeltersUnlocked() {
  if (platform::SceneObject* zone = DestructionZone()) {
    // Off at once, so nothing more is sold before the object goes at the end of the frame.
    zone->SetActive(false);
    GetEngine().Destroy(*zone);
  }
  destroyingPiecesZone = nullptr;
  if (Game::Box* beltBox = box.Get()) beltBox->HideTube();
}

// ---- Suspension

void Conveyor::Suspend() {
  // The last belt never pauses, and a repeated call must not restart the ramp.
  if (isLast || isSuspended) return;
  isSuspended = true;
  RampMultiplier(0);
}

void Conveyor::Resume() {
  if (isLast || !isSuspended) return;
  isSuspended = false;
  RampMultiplier(1);
}

void Conveyor::RampMultiplier(float target) {
  // A ramp still under way is stopped first, or two routines would write speedMultiplier at once.
  // The new one sets out from the value reached so far, so resuming halfway through a pause causes
  // no jump.
  Utilities::CoroutineUtils::StopCoroutineIfRunning(*this, &changeMultiplierRoutine);
  changeMultiplierRoutine =
      StartCoroutine(Utilities::CoroutineUtils::LerpFloat(speedMultiplier, target, SuspendRampTime));
}

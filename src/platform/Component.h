#pragma once

#include "platform/Handle.h"
#include "platform/Routine.h"

#include <cstdint>

namespace platform {

class SceneObject;
class Engine;
class Collider;
class Collision;
struct ComponentType;

// Per-frame hooks a component type overrides; the engine ticks only those (opt-in ticking).
enum Hook : std::uint8_t {
  HookUpdate = 1 << 0,
  HookLateUpdate = 1 << 1,
  HookFixedUpdate = 1 << 2,
  HookApplicationPause = 1 << 3,
  HookContacts = 1 << 4,  // any of the collision and trigger callbacks
};

// Behaviour attached to a scene object. Lifecycle, in order: Awake when its object is first
// active in a loaded scene; OnEnable each time it becomes active and enabled; Start before its
// first update; Update / LateUpdate every frame, FixedUpdate every physics step; OnDisable when
// it stops being active and enabled (its routines stop then too); OnDestroy when it goes.
//
// The hooks are public so the engine can tell at compile time which ones a type overrides;
// override them in a public section, and only the ones you need.
class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& Object() const { return *object; }
  Engine& GetEngine() const;
  const ComponentType& Type() const { return *type; }

  bool Enabled() const { return enabled; }
  void SetEnabled(bool value);
  // True between OnEnable and OnDisable: enabled, and its object active in a loaded scene.
  bool IsActiveAndEnabled() const { return live; }

  template <typename T>
  T* GetComponent() const;  // on its own object; defined in SceneObject.h

  // Routines hosted here stop when this component is disabled or destroyed.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  // Contacts of this object's colliders, delivered after the physics step that found them.
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}

 private:
  friend class SceneObject;
  friend class Scene;
  friend class Scheduler;

  SceneObject* object = nullptr;
  const ComponentType* type = nullptr;
  bool enabled = true;
  bool awoken = false;
  bool started = false;
  bool live = false;
  bool startQueued = false;
  std::uint32_t tickIndex[4] = {0, 0, 0, 0};  // 1-based positions in the scene's tick lists
  std::uint32_t routineList = 0;              // first routine hosted here (scheduler slot)
};

}  // namespace platform

#pragma once

#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Scheduler.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class SceneObject;

// A part of the engine that takes a turn in the frame (physics, input, rendering). Override
// only the phases you take part in.
class EngineService {
 public:
  virtual ~EngineService() = default;
  virtual void PhysicsStep(float /*dt*/) {}  // the world step itself
  virtual void DispatchContacts() {}         // contacts gathered during the step
  virtual void PumpInput() {}
  virtual void Render() {}
  virtual void ApplicationPause(bool /*paused*/) {}
};

struct EngineConfig {
  std::unique_ptr<KeyValueStore> store;  // null: an in-memory store
  std::uint64_t seed = 1;
  Clock::TimePoint startTime{};
  std::chrono::minutes localOffset{0};
};

// One running game: clock, random source, store, routine scheduler, the loaded scene and the
// template holder, and the frame loop that ties them together.
//
// Frame order: physics steps of 0.02 s as often as game time requires (each: FixedUpdate, the
// world step, contacts, routines waiting for the step); input; Start of new components;
// Update; routines; LateUpdate; render; deferred destruction; the store commits the frame.
class Engine {
 public:
  static constexpr int MaxPhysicsStepsPerFrame = 8;  // beyond this a slow frame drops time

  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine the game's static facades work on: the most recently made one still alive.
  static Engine* Current();

  Clock& Time() { return clock; }
  const Clock& Time() const { return clock; }
  Random& Rng() { return random; }
  Scheduler& Routines() { return scheduler; }
  KeyValueStore& Store() { return *store; }
  Scene& GetScene() { return scene; }
  Scene& Templates() { return templates; }

  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // A template: an object tree outside the loaded scene that never runs.
  SceneObject& CreateTemplate(std::string name, SceneObject* parent = nullptr);
  // Deep copy into the loaded scene; references that point inside the copied tree are remapped
  // to the copies, all others are kept.
  SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
  void Destroy(SceneObject& object);

  void Frame(float dt);
  // Application pause: components hear OnApplicationPause, and the store commits.
  void SetPaused(bool paused);
  bool Paused() const { return paused; }

  void AddService(EngineService& service);
  void RemoveService(EngineService& service);

  // Per-engine state behind a static facade of the game (created on first use).
  template <typename T>
  T& State();

 private:
  struct StateSlot {
    const void* key;
    std::shared_ptr<void> value;
  };
  SceneObject& CopyTree(const SceneObject& original, SceneObject* parent, class RemapTable& table);

  std::unique_ptr<KeyValueStore> store;
  Clock clock;
  Random random;
  Scheduler scheduler;
  std::vector<StateSlot> states;
  std::vector<EngineService*> services;
  double physicsDebt = 0;
  bool paused = false;
  Engine* previous = nullptr;
  Scene templates;
  Scene scene;
};

template <typename T>
T& Engine::State() {
  static const char key = 0;
  for (auto& s : states)
    if (s.key == &key) return *static_cast<T*>(s.value.get());
  states.push_back({&key, std::make_shared<T>()});
  return *static_cast<T*>(states.back().value.get());
}

}  // namespace platform

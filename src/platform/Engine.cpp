/*
 * Runs one game: Frame turns elapsed time into fixed physics steps, then takes the scene, the
 * routines and the registered services through their turns. Engines nest through a global pointer:
 * a new one becomes current and remembers its predecessor, which takes over again when the current
 * one is destroyed. Instantiate clones a tree in two passes over a shared RemapTable, first
 * building the copies and then redirecting their references.
 */
#include "platform/Engine.h"

#include "platform/ComponentType.h"
#include "platform/SceneObject.h"

#include <algorithm>

namespace platform {
namespace {
Engine* current = nullptr;
}

Engine::Engine(EngineConfig config)
    : store(config.store ? std::move(config.store) : KeyValueStore::InMemory()),
      clock(config.startTime, config.localOffset),
      random(config.seed),
      scheduler(clock),
      previous(current),
      templates(*this, false),
      scene(*this, true) {
  current = this;
}

Engine::~Engine() {
  // States go while the service list still exists, because a state may be a service whose
  // destructor calls RemoveService, as KeyInput's does; left to member destruction, the list would
  // be gone first. The save follows so that it includes what the teardown wrote.
  scene.DestroyAll();
  templates.DestroyAll();
  states.clear();
  store->Save();
  if (current == this) current = previous;
}

Engine* Engine::Current() { return current; }

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
  return scene.CreateObject(std::move(name), parent);
}

SceneObject& Engine::CreateTemplate(std::string name, SceneObject* parent) {
  return templates.CreateObject(std::move(name), parent);
}

SceneObject& Engine::CopyTree(const SceneObject& original, SceneObject* parent, RemapTable& table) {
  SceneObject& copy = scene.CreateObject(original.Name(), parent);
  // The root stays off until the whole tree is built and remapped, so nothing wakes early;
  // below it, every object takes its own switch at once.
  copy.SetActive(table.Empty() ? false : original.ActiveSelf());
  copy.SetTag(original.Tag());
  copy.SetLayer(original.Layer());
  copy.GetTransform().CopyLocal(original.GetTransform());
  // Filling the table here is what tells the recursive calls below that they are not at the root.
  table.Add(&original, &copy);
  for (std::size_t i = 0; i < original.ComponentCount(); ++i) {
    const Component& from = original.ComponentAt(i);
    Component& to = copy.AddComponent(from.Type());
    from.Type().copyFields(from, to);
    to.SetEnabled(from.Enabled());
    table.Add(&from, &to);
  }
  for (std::size_t i = 0; i < original.ChildCount(); ++i) CopyTree(original.Child(i), &copy, table);
  return copy;
}

SceneObject& Engine::Instantiate(const SceneObject& original, SceneObject* parent) {
  RemapTable table;
  SceneObject& root = CopyTree(original, parent, table);
  // A second pass, because a component may refer to one that is copied after it.
  auto remapTree = [&](auto& self, SceneObject& o) -> void {
    for (std::size_t i = 0; i < o.ComponentCount(); ++i) o.ComponentAt(i).Type().remap(o.ComponentAt(i), table);
    for (std::size_t i = 0; i < o.ChildCount(); ++i) self(self, o.Child(i));
  };
  remapTree(remapTree, root);
  root.SetActive(original.ActiveSelf());
  return root;
}

void Engine::Destroy(SceneObject& object) { object.GetScene().Destroy(object); }

// Services are walked by index: one may join while another takes its turn (a contact that plays
// the first sound of the run brings the audio service).
void Engine::Frame(float dt) {
  clock.BeginFrame(dt);
  physicsDebt += dt;
  int steps = 0;
  constexpr double epsilon = 1e-9;
  // At 0.02 s a step, a dt of 0.05 runs two steps and carries 0.01 over; a dt of 0.2 runs eight
  // and drops the remaining 0.04. The epsilon lets a debt that rounding left just short of a step
  // still count.
  while (physicsDebt + epsilon >= Clock::FixedDeltaTime) {
    if (steps == MaxPhysicsStepsPerFrame) {
      physicsDebt = 0;
      break;
    }
    clock.BeginPhysicsStep();
    scene.RunFixedUpdates();
    for (std::size_t i = 0; i < services.size(); ++i) services[i]->PhysicsStep(Clock::FixedDeltaTime);
    for (std::size_t i = 0; i < services.size(); ++i) services[i]->DispatchContacts();
    clock.EndPhysicsStep();
    scheduler.RunAfterPhysicsStep();
    physicsDebt -= Clock::FixedDeltaTime;
    ++steps;
  }
  for (std::size_t i = 0; i < services.size(); ++i) services[i]->PumpInput();
  scene.RunStarts();
  scene.RunUpdates();
  scheduler.RunFrame();
  scene.RunLateUpdates();
  for (std::size_t i = 0; i < services.size(); ++i) services[i]->Render();
  scene.EndFrame();
  store->EndFrame();
}

void Engine::SetPaused(bool value) {
  if (paused == value) return;
  paused = value;
  scene.DispatchApplicationPause(value);
  for (std::size_t i = 0; i < services.size(); ++i) services[i]->ApplicationPause(value);
  store->Save();
}

void Engine::AddService(EngineService& service) {
  // A repeated add is ignored, so a service gets one turn per phase.
  if (std::find(services.begin(), services.end(), &service) == services.end()) services.push_back(&service);
}

void Engine::RemoveService(EngineService& service) { std::erase(services, &service); }

}  // namespace platform

/*
 * Decides when components wake, start, tick, sleep and die. RefreshActive spreads a change of
 * active state down the tree and calls Enable or Disable, which keep the tick lists that the Run
 * methods walk; all but the pause pass skip components whose Start has not run, so RunStarts has
 * to come before them. Hooks can call back into the scene at any point, so flags are set before
 * hooks run, tick lists get holes instead of shrinking, and EndFrame does the deferred destruction
 * and closes the holes.
 */
#include "platform/Scene.h"

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Scheduler.h"

#include <algorithm>

namespace platform {

Scene::Scene(Engine& e, bool isLoaded) : engine(e), loaded(isLoaded) {}

// Runs OnDisable and OnDestroy hooks while the scene's members still exist. The engine's scheduler
// must still be alive too, since routines are stopped on the way.
Scene::~Scene() { DestroyAll(); }

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
  auto object = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& ref = *object;
  if (parent) {
    // SetParent takes ownership from the root list, so the object has to be there first. It also
    // refreshes the active state itself.
    AdoptRoot(std::move(object));
    ref.SetParent(parent, false);
  } else {
    AdoptRoot(std::move(object));
    RefreshActive(ref);
  }
  return ref;
}

SceneObject* Scene::Find(std::string_view rootName) const {
  for (const auto& root : roots)
    if (root->Name() == rootName) return root.get();
  return nullptr;
}

void Scene::AdoptRoot(std::unique_ptr<SceneObject> object) { roots.push_back(std::move(object)); }

std::unique_ptr<SceneObject> Scene::ReleaseRoot(SceneObject& object) {
  auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& r) { return r.get() == &object; });
  if (it == roots.end()) return nullptr;
  std::unique_ptr<SceneObject> owned = std::move(*it);
  roots.erase(it);
  return owned;
}

// Each call needs a ReturnScratch when its walk is over, innermost first, as only a depth counter
// tells the lists apart. Returned lists keep their capacity for the next walk.
std::vector<SceneObject*>& Scene::TakeScratch() {
  if (scratchDepth == scratch.size()) scratch.emplace_back();
  auto& list = scratch[scratchDepth++];
  list.clear();
  return list;
}

void Scene::RefreshActive(SceneObject& object) {
  // A root has the scene's loaded flag in place of a parent, which keeps everything in the
  // unloaded scene asleep.
  const bool parentActive = object.parent ? object.parent->activeInHierarchy : loaded;
  const bool nowActive = parentActive && object.activeSelf && !object.destroyRequested && !object.leavingScene;
  if (nowActive == object.activeInHierarchy) return;

  // Collect the objects whose state flips, parents before children, then call their hooks.
  // Hooks may activate, re-parent or destroy anything: the snapshot keeps this walk valid.
  auto& changed = TakeScratch();
  changed.push_back(&object);
  // The list grows while it is read, level by level. A child that is switched off itself is left
  // out along with its subtree. All flags are set before the first hook, so hooks see the final
  // state.
  for (std::size_t i = 0; i < changed.size(); ++i) {
    SceneObject* o = changed[i];
    o->activeInHierarchy = nowActive;
    for (const auto& child : o->children)
      if (child->activeSelf && child->activeInHierarchy != nowActive) changed.push_back(child.get());
  }
  for (std::size_t i = 0; i < changed.size(); ++i) {
    SceneObject* o = changed[i];
    // Skip objects whose state changed again during an earlier hook.
    if (o->activeInHierarchy != nowActive) continue;
    // The size is read again each time because a hook may add components. Such a component is
    // already handled by ComponentAdded and passes through here unchanged.
    for (std::size_t k = 0; k < o->components.size(); ++k) {
      Component& c = *o->components[k];
      if (nowActive) {
        if (!c.awoken) {
          c.awoken = true;
          c.Awake();
        }
        // Awake may have disabled the component, put its object to sleep or already had it
        // enabled, so all three are checked again.
        if (c.enabled && !c.live && o->activeInHierarchy) Enable(c);
      } else if (c.live) {
        Disable(c);
      }
      if (o->activeInHierarchy != nowActive) break;
    }
  }
  ReturnScratch();
}

void Scene::ComponentAdded(Component& c) {
  if (!c.object->activeInHierarchy) return;
  c.awoken = true;
  c.Awake();
  if (c.enabled && !c.live && c.object->activeInHierarchy) Enable(c);
}

void Scene::ComponentEnabledChanged(Component& c) {
  if (!c.object->activeInHierarchy) return;
  if (c.enabled && !c.live) {
    // Happens when a hook enables a component on an object that RefreshActive has marked active
    // but whose components it has not reached yet.
    if (!c.awoken) {
      c.awoken = true;
      c.Awake();
    }
    Enable(c);
  } else if (!c.enabled && c.live) {
    Disable(c);
  }
}

void Scene::Enable(Component& c) {
  // The flag and the tick lists are set before OnEnable, so a hook that disables the component
  // again finds everything to undo.
  c.live = true;
  const std::uint8_t hooks = c.type->hooks;
  if (hooks & HookUpdate) AddTick(c, TickUpdate);
  if (hooks & HookLateUpdate) AddTick(c, TickLate);
  if (hooks & HookFixedUpdate) AddTick(c, TickFixed);
  if (hooks & HookApplicationPause) AddTick(c, TickPause);
  // Start runs once in a component's life. The queued flag prevents a second entry when it is
  // disabled and enabled again before RunStarts.
  if (!c.started && !c.startQueued) {
    c.startQueued = true;
    startQueue.emplace_back(&c);
  }
  c.OnEnable();
}

void Scene::Disable(Component& c) {
  c.live = false;
  for (int list = 0; list < TickListCount; ++list) RemoveTick(c, static_cast<TickList>(list));
  c.OnDisable();
  // A routine that is executing at this moment, such as one that disables its own host, is only
  // marked and ends at its next suspension.
  engine.Routines().StopAllHostedBy(&c);
}

void Scene::AddTick(Component& c, TickList list) {
  ticks[list].push_back(&c);
  // Stores the position plus one, so 0 means not in the list: the third entry has index 3 and sits
  // at position 2.
  c.tickIndex[list] = static_cast<std::uint32_t>(ticks[list].size());
}

void Scene::RemoveTick(Component& c, TickList list) {
  std::uint32_t& index = c.tickIndex[list];
  if (index == 0) return;
  // Erasing here would shift entries under a Run loop that may be walking this list, and make
  // other components' indices wrong.
  ticks[list][index - 1] = nullptr;
  index = 0;
  tickHoles[list] = true;
}

void Scene::RunFixedUpdates() {
  auto& list = ticks[TickFixed];
  // Fixed before the loop, so components enabled during this pass wait for the next one. Access is
  // by index because such additions may reallocate the list.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i)
    if (Component* c = list[i]; c && c->started) c->FixedUpdate();
}

void Scene::RunStarts() {
  // Components enabled during a Start are started in the same pass.
  for (std::size_t i = 0; i < startQueue.size(); ++i) {
    Component* c = startQueue[i].Get();
    if (!c) continue;
    // Cleared even if the component is not live now: it leaves the queue without its Start, and
    // the next Enable queues it again.
    c->startQueued = false;
    if (c->live && !c->started) {
      c->started = true;
      c->Start();
    }
  }
  startQueue.clear();
}

void Scene::RunUpdates() {
  auto& list = ticks[TickUpdate];
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i)
    if (Component* c = list[i]; c && c->started) c->Update();
}

void Scene::RunLateUpdates() {
  auto& list = ticks[TickLate];
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i)
    if (Component* c = list[i]; c && c->started) c->LateUpdate();
}

void Scene::DispatchApplicationPause(bool paused) {
  auto& list = ticks[TickPause];
  const std::size_t count = list.size();
  // Unlike the other passes, this one also reaches components that have not started yet.
  for (std::size_t i = 0; i < count; ++i)
    if (Component* c = list[i]) c->OnApplicationPause(paused);
}

void Scene::Destroy(SceneObject& object) {
  if (object.destroyRequested) return;
  object.destroyRequested = true;
  // The object stays in the tree and keeps ticking until EndFrame. If its parent is destroyed
  // first, the handle turns null and the entry is skipped.
  destroyQueue.emplace_back(&object);
}

void Scene::EndFrame() {
  // Destroying may run OnDestroy hooks that destroy more; those go in the same pass.
  for (std::size_t i = 0; i < destroyQueue.size(); ++i)
    if (SceneObject* o = destroyQueue[i].Get()) DestroyNow(*o);
  destroyQueue.clear();

  for (int list = 0; list < TickListCount; ++list) {
    if (!tickHoles[list]) continue;
    auto& v = ticks[list];
    // Order is kept but positions shift, so indices are renewed: [A, null, C] becomes [A, C], and
    // C's index goes from 3 to 2.
    std::erase(v, nullptr);
    for (std::size_t i = 0; i < v.size(); ++i) v[i]->tickIndex[list] = static_cast<std::uint32_t>(i + 1);
    tickHoles[list] = false;
  }
}

void Scene::DestroyImmediate(SceneObject& object) { DestroyNow(object); }

void Scene::DestroyNow(SceneObject& object) {
  // Makes RefreshActive count the object as inactive, whatever its own switch says.
  object.destroyRequested = true;
  RefreshActive(object);  // runs OnDisable over the subtree

  auto& subtree = TakeScratch();
  subtree.push_back(&object);
  for (std::size_t i = 0; i < subtree.size(); ++i)
    for (const auto& child : subtree[i]->children) subtree.push_back(child.get());
  for (SceneObject* o : subtree)
    for (const auto& c : o->components)
      if (c->awoken) {
        // Only components that have woken get OnDestroy, so it always has an Awake before it.
        engine.Routines().StopAllHostedBy(c.get());
        c->OnDestroy();
      }
  ReturnScratch();

  // Keeps the object alive until it is out of the tree; it is deleted with its subtree when this
  // function returns.
  std::unique_ptr<SceneObject> owned;
  if (SceneObject* parent = object.parent) {
    auto it = std::find_if(parent->children.begin(), parent->children.end(),
                           [&](const auto& c) { return c.get() == &object; });
    owned = std::move(*it);
    parent->children.erase(it);
  } else {
    owned = ReleaseRoot(object);
  }
}

// Hooks may create new roots, so the list is checked again after each one. The queues are cleared
// last because hooks may add to them as well.
void Scene::DestroyAll() {
  while (!roots.empty()) DestroyNow(*roots.back());
  startQueue.clear();
  destroyQueue.clear();
  for (auto& list : ticks) list.clear();
}

}  // namespace platform

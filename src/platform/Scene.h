#pragma once

#include "platform/Handle.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Component;
class Engine;
class SceneObject;

// The object tree and the lifecycle that runs over it. The engine has one loaded scene, which
// ticks, and one unloaded holder of templates, whose objects never wake. The order of every
// lifecycle call is decided here and nowhere else.
class Scene {
 public:
  Scene(Engine& engine, bool loaded);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& GetEngine() const { return engine; }
  bool IsLoaded() const { return loaded; }

  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  std::size_t RootCount() const { return roots.size(); }
  SceneObject& Root(std::size_t index) const { return *roots[index]; }
  SceneObject* Find(std::string_view rootName) const;

  // Destroys the object and its subtree at the end of the frame (OnDisable, then OnDestroy).
  void Destroy(SceneObject& object);
  // Destroys at once; for teardown and for objects no traversal can be holding.
  void DestroyImmediate(SceneObject& object);

  // The first component of type T on an object active in this scene.
  template <typename T>
  T* FindObjectOfType() const;

  // ---- Engine side: one call per frame phase ----
  void RunFixedUpdates();
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void DispatchApplicationPause(bool paused);
  void EndFrame();  // deferred destruction, then tidy the tick lists
  void DestroyAll();

  // ---- SceneObject side ----
  void AdoptRoot(std::unique_ptr<SceneObject> object);
  std::unique_ptr<SceneObject> ReleaseRoot(SceneObject& object);
  void RefreshActive(SceneObject& object);  // after its switch or its parent changed
  void ComponentAdded(Component& component);
  void ComponentEnabledChanged(Component& component);

 private:
  enum TickList { TickUpdate, TickLate, TickFixed, TickPause, TickListCount };

  void Enable(Component& c);
  void Disable(Component& c);
  void AddTick(Component& c, TickList list);
  void RemoveTick(Component& c, TickList list);
  void DestroyNow(SceneObject& object);
  std::vector<SceneObject*>& TakeScratch();
  void ReturnScratch() { --scratchDepth; }

  template <typename T>
  static T* FindIn(const SceneObject& object);

  Engine& engine;
  bool loaded;
  std::vector<std::unique_ptr<SceneObject>> roots;
  std::vector<Component*> ticks[TickListCount];
  bool tickHoles[TickListCount] = {};
  int traversing = 0;
  std::vector<Handle<Component>> startQueue;
  std::vector<Handle<SceneObject>> destroyQueue;
  // One list per nesting depth of tree walks; a deque, so a nested walk's new list never moves
  // the list an outer walk is reading.
  std::deque<std::vector<SceneObject*>> scratch;
  std::size_t scratchDepth = 0;
};

}  // namespace platform

#include "platform/SceneObject.h"

template <typename T>
T* platform::Scene::FindIn(const SceneObject& object) {
  if (!object.ActiveInHierarchy()) return nullptr;
  if (T* t = object.GetComponent<T>()) return t;
  for (std::size_t i = 0; i < object.ChildCount(); ++i)
    if (T* t = FindIn<T>(object.Child(i))) return t;
  return nullptr;
}

template <typename T>
T* platform::Scene::FindObjectOfType() const {
  for (const auto& root : roots)
    if (T* t = FindIn<T>(*root)) return t;
  return nullptr;
}

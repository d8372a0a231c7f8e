#pragma once

#include "platform/ComponentType.h"
#include "platform/Handle.h"
#include "platform/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Component;
class Engine;
class Scene;

// A node of the scene tree: name, tag, layer, active switch, transform, children and
// components. It owns its children and its components; its scene owns it when it is a root.
// Re-parenting takes effect at once (every walk of the tree works on a snapshot);
// destruction waits for the end of the frame.
class SceneObject : public Tracked {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject() override;

  std::uint64_t Id() const { return id; }  // unique for the life of the process
  const std::string& Name() const { return name; }
  void SetName(std::string value) { name = std::move(value); }
  const std::string& Tag() const { return tag; }
  void SetTag(std::string value) { tag = std::move(value); }
  bool CompareTag(std::string_view value) const { return tag == value; }
  int Layer() const { return layer; }
  void SetLayer(int value) { layer = value; }
  // Left out of the scene's object listing (pooled objects, the hidden routine host).
  bool Hidden() const { return hidden; }
  void SetHidden(bool value) { hidden = value; }

  bool ActiveSelf() const { return activeSelf; }
  bool ActiveInHierarchy() const { return activeInHierarchy; }
  void SetActive(bool value);
  bool IsDestroyed() const { return destroyRequested; }

  Transform& GetTransform() { return transform; }
  const Transform& GetTransform() const { return transform; }

  SceneObject* Parent() const { return parent; }
  std::size_t ChildCount() const { return children.size(); }
  SceneObject& Child(std::size_t index) const { return *children[index]; }
  SceneObject* FindChild(std::string_view childName) const;
  // Moves this object under newParent (null: a root of its scene). With keepWorld the world
  // position, rotation and scale stay as they were.
  void SetParent(SceneObject* newParent, bool keepWorld = true);
  SceneObject& Root();

  Scene& GetScene() const { return *scene; }
  Engine& GetEngine() const;

  // Adds a component; on an object active in a loaded scene it is created and enabled at once.
  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component), ComponentTypeOf<T>());
    return ref;
  }
  Component& AddComponent(const ComponentType& type);
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren() const;  // this object first, then its descendants (active or not)
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out) const;
  std::size_t ComponentCount() const { return components.size(); }
  Component& ComponentAt(std::size_t index) const { return *components[index]; }

 private:
  friend class Scene;
  void Attach(std::unique_ptr<Component> component, const ComponentType& type);
  void MoveToScene(Scene& target);

  Scene* scene;
  std::uint64_t id;
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool activeSelf = true;
  bool activeInHierarchy = false;
  bool hidden = false;
  bool destroyRequested = false;
  bool leavingScene = false;
  Transform transform{*this};
  SceneObject* parent = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children;
  std::vector<std::unique_ptr<Component>> components;
};

template <typename T>
T* SceneObject::GetComponent() const {
  for (const auto& c : components)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <typename T>
T* SceneObject::GetComponentInChildren() const {
  if (T* t = GetComponent<T>()) return t;
  for (const auto& child : children)
    if (T* t = child->GetComponentInChildren<T>()) return t;
  return nullptr;
}

template <typename T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out) const {
  for (const auto& c : components)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  for (const auto& child : children) child->GetComponentsInChildren(out);
}

template <typename T>
T* Component::GetComponent() const {
  return object->GetComponent<T>();
}

}  // namespace platform

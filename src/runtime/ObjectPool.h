#pragma once

#include "platform/Component.h"
#include "platform/SceneObject.h"

#include <type_traits>
#include <typeindex>

namespace Utilities {

// Keeps deactivated copies of templates for reuse, so the steady stream of pieces, fragments and
// bars costs no object creation. A static facade: the pooled objects belong to their engine.
//
// A pull returns, in order of preference: the copy of that same template most recently handed
// back, else an object handed back as the wanted type without a known template, else a new copy.
// A copy comes back exactly as it was left apart from being re-activated.
class ObjectPool {
 public:
  ObjectPool() = delete;

  static constexpr int MaxObjectsCount = 10000;
  // Debugging view: pooled objects are listed in the scene's hierarchy when true.
  static constexpr bool ShowPulledObjectsInHierarchy = false;

  // Gates the information lines about filing, handing out and creating objects.
  static bool IsLoggingEnabled();
  static void SetLoggingEnabled(bool value);
  // Objects held by the current engine's pool.
  static int CurrentObjectsCount();

  // T is a component type or platform::SceneObject; a component stands for its own object.
  // Returns null (with an error line) only when original is null.
  template <typename T>
  static T* PullOrCreate(T* original);
  template <typename T>
  requires(!std::is_same_v<T, platform::SceneObject>) static T* PullOrCreate(platform::SceneObject* original);

  // Detaches, hides and deactivates the object (its disable handlers run) and files it for reuse.
  // Null, template and already pooled objects are refused with a log line; a full pool destroys it.
  template <typename T>
  static void Push(T* object);

 private:
  using Carries = bool (*)(const platform::SceneObject&);

  static platform::SceneObject* PullOrCreateObject(platform::SceneObject* original, std::type_index type,
                                                   Carries carries);
  static void PushObject(platform::SceneObject* object, std::type_index type);

  template <typename T>
  static constexpr void CheckType() {
    static_assert(std::is_same_v<T, platform::SceneObject> || std::is_base_of_v<platform::Component, T>,
                  "the pool hands out scene objects or components");
  }
  template <typename T>
  static bool CarriesType(const platform::SceneObject& object) {
    if constexpr (std::is_same_v<T, platform::SceneObject>) {
      return true;
    } else {
      return object.GetComponent<T>() != nullptr;
    }
  }
  template <typename T>
  static T* As(platform::SceneObject* object) {
    if constexpr (std::is_same_v<T, platform::SceneObject>) {
      return object;
    } else {
      return object ? object->GetComponent<T>() : nullptr;
    }
  }
};

template <typename T>
T* ObjectPool::PullOrCreate(T* original) {
  CheckType<T>();
  platform::SceneObject* object;
  if constexpr (std::is_same_v<T, platform::SceneObject>) {
    object = original;
  } else {
    object = original ? &original->Object() : nullptr;
  }
  return As<T>(PullOrCreateObject(object, typeid(T), &CarriesType<T>));
}

template <typename T>
requires(!std::is_same_v<T, platform::SceneObject>) T* ObjectPool::PullOrCreate(platform::SceneObject* original) {
  CheckType<T>();
  return As<T>(PullOrCreateObject(original, typeid(T), &CarriesType<T>));
}

template <typename T>
void ObjectPool::Push(T* object) {
  CheckType<T>();
  if constexpr (std::is_same_v<T, platform::SceneObject>) {
    PushObject(object, typeid(T));
  } else {
    PushObject(object ? &object->Object() : nullptr, typeid(T));
  }
}

}  // namespace Utilities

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

  // How the copies of a template grow when a pull finds none waiting. One: the new copy alone.
  // Doubling, for the steady streams of play: as many spare copies again as were made so far
  // (at most MaxSparesAtOnce) are made with it and filed at once, so a stream's copies are made
  // a few times while the flow builds up rather than at every new high, when play is steady.
  enum class Growth { One, Doubling };
  static constexpr int MaxSparesAtOnce = 64;

  // T is a component type or platform::SceneObject; a component stands for its own object.
  // Returns null (with an error line) only when original is null.
  template <typename T>
  static T* PullOrCreate(T* original, Growth growth = Growth::One);
  template <typename T>
  requires(!std::is_same_v<T, platform::SceneObject>) static T* PullOrCreate(platform::SceneObject* original,
                                                                             Growth growth = Growth::One);

  // Makes copies of a template (each woken once, then filed) until `count` of them wait in the
  // pool, so that a stream's first pieces in play cost no object creation. Nothing for a null
  // or non-template original, or a full pool.
  template <typename T>
  static void Prewarm(T* original, int count);

  // Detaches, hides and deactivates the object (its disable handlers run) and files it for reuse.
  // Null, template and already pooled objects are refused with a log line; a full pool destroys it.
  template <typename T>
  static void Push(T* object);

 private:
  using Carries = bool (*)(const platform::SceneObject&);

  static platform::SceneObject* PullOrCreateObject(platform::SceneObject* original, std::type_index type,
                                                   Carries carries, Growth growth);
  static void PushObject(platform::SceneObject* object, std::type_index type);
  // Makes and files up to `count` spare copies of a template (fewer when the pool fills).
  static void MakeSpares(platform::SceneObject& original, std::type_index type, int count);
  static void PrewarmObject(platform::SceneObject* original, std::type_index type, int count);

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
T* ObjectPool::PullOrCreate(T* original, Growth growth) {
  CheckType<T>();
  platform::SceneObject* object;
  if constexpr (std::is_same_v<T, platform::SceneObject>) {
    object = original;
  } else {
    object = original ? &original->Object() : nullptr;
  }
  return As<T>(PullOrCreateObject(object, typeid(T), &CarriesType<T>, growth));
}

template <typename T>
requires(!std::is_same_v<T, platform::SceneObject>) T* ObjectPool::PullOrCreate(platform::SceneObject* original,
                                                                                Growth growth) {
  CheckType<T>();
  return As<T>(PullOrCreateObject(original, typeid(T), &CarriesType<T>, growth));
}

template <typename T>
void ObjectPool::Prewarm(T* original, int count) {
  CheckType<T>();
  if constexpr (std::is_same_v<T, platform::SceneObject>) {
    PrewarmObject(original, typeid(T), count);
  } else {
    PrewarmObject(original ? &original->Object() : nullptr, typeid(T), count);
  }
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

#pragma once

namespace platform {
class Component;
class SceneObject;
}  // namespace platform

namespace Utilities {

struct SceneObjectUtils {
  SceneObjectUtils() = delete;

  // A template lives outside the loaded scene: it never runs and is only ever copied.
  static bool IsTemplate(const platform::SceneObject& object);
  static bool IsTemplate(const platform::Component& component);
};

}  // namespace Utilities

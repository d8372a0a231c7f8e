/*
 * Tells templates from other objects by whether their scene is loaded; a component is judged by
 * the object carrying it.
 */
#include "runtime/SceneObjectUtils.h"

#include "platform/Component.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"

namespace Utilities {

bool SceneObjectUtils::IsTemplate(const platform::SceneObject& object) { return !object.GetScene().IsLoaded(); }

bool SceneObjectUtils::IsTemplate(const platform::Component& component) { return IsTemplate(component.Object()); }

}  // namespace Utilities

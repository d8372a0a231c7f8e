/*
 * Activates the listed objects on Awake, skipping handles that resolve to nothing.
 */
#include "host/ObjectsEnablerOnAwake.h"

void ObjectsEnablerOnAwake::Awake() {
  for (auto& handle : objectsToEnableOnAwake)
    if (platform::SceneObject* object = handle.Get()) object->SetActive(true);
}

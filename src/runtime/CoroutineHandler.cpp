#include "runtime/CoroutineHandler.h"

#include "platform/SceneObject.h"

namespace Utilities {

// The game has a single scene for the whole run, so the host outlives every component simply by
// never being destroyed; there is no scene load for it to survive.
void CoroutineHandler::Awake() {
  Object().SetName("Coroutine Handler");
  Object().SetHidden(true);
}

}  // namespace Utilities

/*
 * Empties the engine's key-value store at start when IsDeleteData is set.
 */
#include "core/DeleteAllData.h"

#include "platform/Engine.h"
#include "platform/KeyValueStore.h"

void DeleteAllData::Start() {
  if (IsDeleteData) GetEngine().Store().DeleteAll();
}

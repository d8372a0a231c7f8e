/*
 * Passes a component's enabled changes to its scene and its routines to the engine's scheduler,
 * reaching both through the owning object, which must be set first.
 */
#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Scheduler.h"

namespace platform {

Component::~Component() = default;

Engine& Component::GetEngine() const { return object->GetEngine(); }

void Component::SetEnabled(bool value) {
  if (enabled == value) return;
  // Stored before the scene is told, so the scene already reads the new value; setting the same
  // value again notifies nobody.
  enabled = value;
  object->GetScene().ComponentEnabledChanged(*this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  if (!enabled || !object->ActiveInHierarchy()) {
    Log::Warning("Routine not started: {} on \"{}\" is inactive.", type->name, object->Name());
    // The routine is dropped and the caller gets an empty handle.
    return {};
  }
  return GetEngine().Routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) { GetEngine().Routines().Stop(handle); }

void Component::StopAllCoroutines() { GetEngine().Routines().StopAllHostedBy(this); }

}  // namespace platform

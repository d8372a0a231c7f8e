/*
 * Hands its drag threshold to the engine's event system while enabled, and restores the default
 * when disabled.
 */
#include "platform/ui/InputModule.h"

#include "platform/data/DataIssues.h"
#include "platform/ui/UiSystem.h"

#include <cmath>

namespace platform::ui {

void InputModule::Validate(DataIssues& issues) const {
  // The first test catches NaN and negatives, the second infinity.
  if (!(dragThreshold >= 0) || !std::isfinite(dragThreshold))
    issues.Add("dragThreshold", "must be 0 or more screen points");
}

void InputModule::SetDragThreshold(float points) {
  // Stored even while disabled; OnEnable passes it on later.
  dragThreshold = points;
  if (IsActiveAndEnabled()) UiSystem::Of(GetEngine()).Events().SetDragThreshold(points);
}

void InputModule::OnEnable() { UiSystem::Of(GetEngine()).Events().SetDragThreshold(dragThreshold); }

void InputModule::OnDisable() {
  UiSystem::Of(GetEngine()).Events().SetDragThreshold(EventSystem::DefaultDragThreshold);
}

}  // namespace platform::ui

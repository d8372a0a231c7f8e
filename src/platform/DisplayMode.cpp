/*
 * Keeps one fullscreen flag per engine: a request updates it at once and also stays pending for
 * TakeRequest, even if the mode is unchanged, while a report leaves nothing pending.
 */
#include "platform/DisplayMode.h"

#include "platform/Engine.h"

namespace platform {

DisplayMode& DisplayMode::Of(Engine& engine) { return engine.State<DisplayMode>(); }

void DisplayMode::RequestFullscreen(bool on) {
  ++requests;
  pending = on;
  if (on == fullscreen) return;
  fullscreen = on;
  Changed.Raise(on);
}

void DisplayMode::ReportFullscreen(bool on) {
  if (on == fullscreen) return;
  fullscreen = on;
  Changed.Raise(on);
}

std::optional<bool> DisplayMode::TakeRequest() {
  std::optional<bool> request = pending;
  pending.reset();
  return request;
}

}  // namespace platform

/*
 * Counts vibration requests and, once UseControllers has started SDL's controller support, rumbles
 * a controller that Vibrate opens when needed and keeps open between calls.
 */
#include "platform/audio/Vibration.h"

#include "platform/Engine.h"
#include "platform/Log.h"

#include <SDL.h>

namespace platform {

Vibration& Vibration::Of(Engine& engine) { return engine.State<Vibration>(); }

Vibration::~Vibration() {
  // The controller must be closed before its subsystem shuts down.
  if (controller) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
  if (controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Vibration::UseControllers() {
  if (controllers) return;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Info("vibration: no game controller support ({})", SDL_GetError());
    return;
  }
  controllers = true;
}

void Vibration::Vibrate() {
  ++count;
  if (!controllers) return;
  constexpr Uint16 strength = 0xA000;
  constexpr Uint32 milliseconds = 150;
  auto* open = static_cast<SDL_GameController*>(controller);
  // An unplugged controller is dropped here so that the loop below can pick the first one that
  // opens.
  if (open && !SDL_GameControllerGetAttached(open)) {
    SDL_GameControllerClose(open);
    open = nullptr;
  }
  for (int i = 0; !open && i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i)) open = SDL_GameControllerOpen(i);
  controller = open;
  if (open) SDL_GameControllerRumble(open, strength, strength, milliseconds);
}

}  // namespace platform

/*
 * Switches the scene's fog off around each drawing of its camera, through the camera's pre-render
 * and post-render events. One field carries the saved switch from BeforeRender to AfterRender, so
 * the two must run as a pair, in that order.
 */
#include "runtime/NoFog.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"

namespace Utilities {

void NoFog::OnEnable() {
  camera = GetComponent<platform::Camera>();
  if (!camera) {
    platform::Log::Warning("NoFog on object \"{}\": no Camera on the object", Object().Name());
    return;
  }
  preRender = camera->PreRender().Subscribe([this] { BeforeRender(); });
  postRender = camera->PostRender().Subscribe([this] { AfterRender(); });
}

void NoFog::OnDisable() {
  // Without a live camera there is nothing to unsubscribe from.
  if (platform::Camera* c = camera.Get()) {
    c->PreRender().Unsubscribe(preRender);
    c->PostRender().Unsubscribe(postRender);
  }
}

void NoFog::BeforeRender() {
  platform::RenderWorld& world = platform::RenderWorld::Of(GetEngine());
  fog = world.Fog();
  world.SetFog(false);
}

void NoFog::AfterRender() { platform::RenderWorld::Of(GetEngine()).SetFog(fog); }

}  // namespace Utilities

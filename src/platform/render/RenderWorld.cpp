/*
 * Keeps what an engine can draw as plain pointers, so an object has to be removed before it dies.
 * Adding twice or removing something absent changes nothing.
 */
#include "platform/render/RenderWorld.h"

#include "platform/Engine.h"
#include "platform/render/Drawable.h"

#include <algorithm>

namespace platform {

RenderWorld& RenderWorld::Of(Engine& engine) { return engine.State<RenderWorld>(); }

void RenderWorld::SetScreenSize(PixelSize size) { screenSize = {std::max(size.width, 1), std::max(size.height, 1)}; }

void RenderWorld::Add(Drawable& d) {
  if (d.registryIndex != 0) return;
  drawables.push_back(&d);
  // Position plus one, so that 0 can mean not registered; it spares Remove a search.
  d.registryIndex = static_cast<std::uint32_t>(drawables.size());
  d.serial = ++lastSerial;
}

void RenderWorld::Remove(Drawable& d) {
  if (d.registryIndex == 0) return;
  const std::size_t i = d.registryIndex - 1;
  drawables[i] = drawables.back();
  drawables[i]->registryIndex = static_cast<std::uint32_t>(i + 1);
  drawables.pop_back();
  // Must follow the swap: when d is itself the last entry, the swap has just written its old index
  // back.
  d.registryIndex = 0;
}

void RenderWorld::Add(Camera& camera) {
  if (std::find(cameras.begin(), cameras.end(), &camera) == cameras.end()) cameras.push_back(&camera);
}
void RenderWorld::Remove(Camera& camera) { std::erase(cameras, &camera); }

void RenderWorld::Add(SpriteMask& mask) {
  if (std::find(masks.begin(), masks.end(), &mask) == masks.end()) masks.push_back(&mask);
}
void RenderWorld::Remove(SpriteMask& mask) { std::erase(masks, &mask); }

}  // namespace platform

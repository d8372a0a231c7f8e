/*
 * Sizes and places the object's own sprite so that it fills the gap between two other sprites.
 * Start only launches Connect, which waits one frame and then calls Stretch once, so later moves
 * of the segments are not followed. IsConnected turns true only when Stretch got through.
 */
#include "transport/TubeConnector.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"

namespace Game::Tube {

void TubeConnector::SetParts(platform::SpriteRenderer* firstPart, platform::SpriteRenderer* secondPart, bool vertical) {
  first = firstPart;
  second = secondPart;
  isVertical = vertical;
}

void TubeConnector::Start() { StartCoroutine(Connect()); }

platform::Routine TubeConnector::Connect() {
  co_await platform::NextFrame{};
  Stretch();
}

void TubeConnector::Stretch() {
  platform::SpriteRenderer* own = GetComponent<platform::SpriteRenderer>();
  const platform::SpriteRenderer* a = first.Get();
  const platform::SpriteRenderer* b = second.Get();
  // With a sprite missing nothing is changed, and connected stays false.
  if (!own || !a || !b) {
    platform::Log::Error("TubeConnector on \"{}\": needs its own picture and both segments", Object().Name());
    return;
  }
  const platform::Rect from = a->WorldBounds();
  const platform::Rect to = b->WorldBounds();
  platform::Transform& t = Object().GetTransform();
  const platform::Vector3 scale = t.LossyScale();
  const float start = isVertical ? from.yMax : from.xMax;
  const float end = isVertical ? to.yMin : to.xMin;
  float gap = end - start;
  // Segments that overlap leave nothing to bridge: the connector shrinks away rather than flip.
  if (gap < 0) {
    platform::Log::Warning("TubeConnector on \"{}\": its segments overlap by {}; nothing to join", Object().Name(),
                           -gap);
    gap = 0;
  }
  const float axisScale = isVertical ? scale.y : scale.x;
  // SetSize takes local units while the gap is in world units. With start 2, end 5 and scale 0.5,
  // the gap 3 gives length 6, centred at 3.5. A zero scale gives length 0 instead of a division by
  // zero.
  const float length = axisScale != 0 ? gap / axisScale : 0;
  platform::Vector2 size = own->Size();
  platform::Vector3 p = t.Position();
  if (isVertical) {
    size.y = length;
    p.y = start + gap / 2;
  } else {
    size.x = length;
    p.x = start + gap / 2;
  }
  own->SetSize(size);
  t.SetPosition(p);
  connected = true;
}

}  // namespace Game::Tube

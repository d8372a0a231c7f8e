/*
 * Turns a count into the height of a bar and the state of a lamp. Awake measures the bar's range
 * once, from its placed position and scale, and SetCurrentCount later picks a point within it. The
 * capacity has to be set before the count, since changing it alone redraws nothing.
 */
#include "transport/Gauge.h"

#include "platform/SceneObject.h"
#include "platform/render/SpriteRenderer.h"
#include "runtime/TransformUtils.h"
#include "transport/Lamp.h"

#include <algorithm>

namespace Game {

namespace {
constexpr float MoveTime = 0.2f;
}

void Gauge::SetParts(platform::SpriteRenderer* inner, Lamp* gaugeLamp) {
  gaugeInner = inner;
  lamp = gaugeLamp;
}

void Gauge::Awake() {
  platform::SpriteRenderer* inner = gaugeInner.Get();
  if (!inner) return;
  platform::Transform& transform = inner->Object().GetTransform();
  maxYPosition = transform.LocalPosition().y;
  // A bar placed at y 2 with a vertical scale of 3 ranges from -1 to 2; a count of 5 out of 10
  // then aims at 0.5.
  minYPosition = maxYPosition - transform.LocalScale().y;
  platform::Vector3 p = transform.LocalPosition();
  p.y = minYPosition;
  transform.SetLocalPosition(p);
}

void Gauge::SetCurrentCount(int value) {
  if (platform::SpriteRenderer* inner = gaugeInner.Get()) {
    // A capacity of 0 has no fraction to show: any count fills it.
    const float fraction =
        maxCount > 0 ? std::clamp(static_cast<float>(value) / static_cast<float>(maxCount), 0.0f, 1.0f) : 1.0f;
    Utilities::TransformUtils::MoveLocalPositionY(inner->Object(),
                                                  minYPosition + (maxYPosition - minYPosition) * fraction, MoveTime);
  }
  Lamp* gaugeLamp = lamp.Get();
  if (!gaugeLamp) return;
  // The lamp is touched only when its state has to change: restarting it on each further count
  // above the capacity would keep throwing the flash back to its dark start.
  if (value < maxCount && gaugeLamp->IsFlickering())
    gaugeLamp->Stop();
  else if (value >= maxCount && !gaugeLamp->IsFlickering())
    gaugeLamp->StartFlashing();
}

void Gauge::SetColor(platform::Color color) {
  if (platform::SpriteRenderer* inner = gaugeInner.Get()) inner->SetColor(color);
}

}  // namespace Game

#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/render/SpriteRenderer.h"
#include "transport/Lamp.h"

#include <string_view>
#include <tuple>

namespace Game {

// A fill bar with an optional lamp: shows how many pieces a tube node holds, and flashes the lamp
// while it is full. The bar is empty one bar height (its local vertical scale) below where the
// scene placed it, and full there.
class Gauge : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "Gauge";

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    return std::tuple{Field{"gaugeInner", &Gauge::gaugeInner, FieldUse::Required}, Field{"lamp", &Gauge::lamp}};
  }

  void SetParts(platform::SpriteRenderer* inner, Lamp* gaugeLamp);

  int MaxCount() const { return maxCount; }
  // The count shown as full; a count at or above it flashes the lamp.
  void SetMaxCount(int value) { maxCount = value; }
  // Moves the bar to v / MaxCount of the way up over 0.2 s (a newer count replaces a running
  // move), then starts or stops the lamp's flashing.
  void SetCurrentCount(int value);
  void SetColor(platform::Color color);  // the bar's colour

  float MinYPosition() const { return minYPosition; }
  float MaxYPosition() const { return maxYPosition; }

  // Takes the bar's range from where it stands and empties it at once.
  void Awake() override;

 private:
  platform::Handle<platform::SpriteRenderer> gaugeInner;
  platform::Handle<Lamp> lamp;

  int maxCount = 0;
  float maxYPosition = 0;
  float minYPosition = 0;
};

}  // namespace Game

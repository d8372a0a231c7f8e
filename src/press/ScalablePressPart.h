#pragma once

#include "platform/ComponentType.h"
#include "platform/Handle.h"
#include "platform/render/SpriteRenderer.h"
#include "press/ScaleSetting.h"

#include <string_view>
#include <tuple>

namespace platform {
class DataIssues;
}

namespace Game::Press {

// A sprite of the press that follows the press width between two limits, optionally moving
// between two local positions as it widens.
class ScalablePressPart {
 public:
  static constexpr std::string_view TypeName = "ScalablePressPart";

  ScalablePressPart() = default;
  ScalablePressPart(platform::SpriteRenderer* press, bool needToChangePos, ScaleSetting min, ScaleSetting max)
      : press(press), needToChangePos(needToChangePos), min(min), max(max) {}

  platform::SpriteRenderer* Press() const { return press.Get(); }
  bool NeedToChangePos() const { return needToChangePos; }
  const ScaleSetting& Min() const { return min; }
  const ScaleSetting& Max() const { return max; }

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    return std::tuple{Field{"press", &ScalablePressPart::press, FieldUse::Required},
                      Field{"needToChangePos", &ScalablePressPart::needToChangePos},
                      Field{"min", &ScalablePressPart::min, FieldUse::Required},
                      Field{"max", &ScalablePressPart::max, FieldUse::Required}};
  }
  // The position is placed by the fraction of max.xScale reached, so max.xScale must lie above
  // 0, and the limits must not cross.
  void Validate(platform::DataIssues& issues) const;

 private:
  platform::Handle<platform::SpriteRenderer> press;
  bool needToChangePos = false;
  ScaleSetting min;
  ScaleSetting max;
};

}  // namespace Game::Press

#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Handle.h"
#include "platform/Routine.h"
#include "platform/render/SpriteRenderer.h"

#include <string_view>
#include <tuple>

namespace Game::Tube {

// A tube segment stretched between two others, so the tubes stay joined at every window shape:
// vertical, from the top of `first` to the bottom of `second`; horizontal, from the right edge of
// `first` to the left edge of `second`. It measures a frame after start, once both are placed.
class TubeConnector : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "TubeConnector";

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    using C = TubeConnector;
    return std::tuple{Field{"first", &C::first, FieldUse::Required}, Field{"second", &C::second, FieldUse::Required},
                      Field{"isVertical", &C::isVertical}};
  }

  void SetParts(platform::SpriteRenderer* firstPart, platform::SpriteRenderer* secondPart, bool vertical);
  bool IsConnected() const { return connected; }

  void Start() override;

 private:
  platform::Routine Connect();
  void Stretch();

  platform::Handle<platform::SpriteRenderer> first;
  platform::Handle<platform::SpriteRenderer> second;
  bool isVertical = false;

  bool connected = false;
};

}  // namespace Game::Tube

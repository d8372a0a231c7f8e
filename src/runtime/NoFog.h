#pragma once

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Handle.h"

#include <string_view>

namespace platform {
class Camera;
}

namespace Utilities {

// On a camera: the scene fog is off while that camera draws and as it was otherwise. The switch
// is remembered just before each drawing, not once at start, so a change other code makes to it
// between drawings is kept rather than undone after every frame.
class NoFog final : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "NoFog";

  void OnEnable() override;
  void OnDisable() override;

 private:
  void BeforeRender();
  void AfterRender();

  bool fog = false;
  platform::Handle<platform::Camera> camera;
  platform::EventToken preRender;
  platform::EventToken postRender;
};

}  // namespace Utilities

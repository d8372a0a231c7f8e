#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Handle.h"

#include <string_view>
#include <tuple>
#include <vector>

namespace platform {
class DataIssues;
class Drawable;
}  // namespace platform

namespace Game::Camera {

// Sits on the main camera and, once when created, zooms it out so the listed pictures fit the
// view: the widest across (inheritX), the tallest from top to bottom (inheritY). With one flag
// the camera never zooms in; with both it fits the pictures exactly in the tighter direction.
class CameraScaler : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "CameraScaler";

  static auto Fields() {
    using platform::Field;
    return std::tuple{Field{"renderers", &CameraScaler::renderers}, Field{"inheritX", &CameraScaler::inheritX},
                      Field{"inheritY", &CameraScaler::inheritY}};
  }
  void Validate(platform::DataIssues& issues) const;

  // For scenes built by code, before the object first wakes.
  void Configure(std::vector<platform::Handle<platform::Drawable>> pictures, bool fitX, bool fitY);

  void Awake() override;

 private:
  std::vector<platform::Handle<platform::Drawable>> renderers;
  bool inheritX = false;
  bool inheritY = false;
};

}  // namespace Game::Camera

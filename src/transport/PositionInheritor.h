#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Routine.h"

#include <string_view>
#include <tuple>

namespace platform {
class DataIssues;
class SceneObject;
}  // namespace platform

namespace Game::Tube {

// Takes chosen coordinates of another object's position once, a frame after start (after the
// screens are laid out), plus an offset. When the target follows someone too, it waits until the
// target has settled, so chains settle in dependency order, each link once.
class PositionInheritor : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "PositionInheritor";

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    using C = PositionInheritor;
    return std::tuple{Field{"target", &C::target, FieldUse::Required}, Field{"offset", &C::offset},
                      Field{"inheritX", &C::inheritX}, Field{"inheritY", &C::inheritY},
                      Field{"inheritZ", &C::inheritZ}};
  }
  // Following itself, or a chain that comes back to it, would wait forever.
  void Validate(platform::DataIssues& issues) const;

  platform::Event<> PositionInherited;

  void SetTarget(platform::SceneObject* value, platform::Vector3 offsetFromTarget, bool x, bool y, bool z);
  bool IsPositionInherited() const { return isPositionInherited; }

  void Start() override;
  void OnDisable() override;

 private:
  platform::Routine WaitAndInherit();
  void Inherit();
  PositionInheritor* TargetInheritor() const;

  platform::Handle<platform::SceneObject> target;
  platform::Vector3 offset{};
  bool inheritX = true;
  bool inheritY = true;
  bool inheritZ = true;

  bool isPositionInherited = false;
  platform::Handle<PositionInheritor> waitingFor;
  platform::EventToken waitToken;
};

}  // namespace Game::Tube

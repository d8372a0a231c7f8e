#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Handle.h"
#include "platform/SceneObject.h"

#include <string_view>
#include <tuple>
#include <vector>

// Switches on the listed scene objects, in list order, when it is created.
class ObjectsEnablerOnAwake : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "ObjectsEnablerOnAwake";
  static auto Fields() {
    return std::tuple{platform::Field{"objectsToEnableOnAwake", &ObjectsEnablerOnAwake::objectsToEnableOnAwake}};
  }

  std::vector<platform::Handle<platform::SceneObject>> objectsToEnableOnAwake;

  void Awake() override;
};

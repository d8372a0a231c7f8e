#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"

#include <string>
#include <string_view>
#include <tuple>

// Tells the host, as it starts, which scene is loading ("Load" + sceneName). Loads nothing.
class LoadScene : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "LoadScene";
  static auto Fields() { return std::tuple{platform::Field{"sceneName", &LoadScene::sceneName}}; }

  std::string sceneName;

  void Start() override;
};

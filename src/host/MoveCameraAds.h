#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Math.h"

#include <string_view>
#include <tuple>

namespace platform {
class DataIssues;
}

// Tells the host when the view reaches the second screen ("Click" + "scene2") and when it is
// back on the first ("Click" + "scene1"), one message per arrival, starting with the second.
// It reads the world x of its own object, so it sits on an object that moves with the camera;
// the two windows are open intervals of x around the screens' centres.
class MoveCameraAds : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "MoveCameraAds";
  static auto Fields() {
    using C = MoveCameraAds;
    return std::tuple{platform::Field{"firstScreenWindow", &C::firstScreenWindow},
                      platform::Field{"secondScreenWindow", &C::secondScreenWindow}};
  }
  // Each window runs from its smaller x to its larger one.
  void Validate(platform::DataIssues& issues) const;

  bool isAdsShow = false;
  platform::Vector2 firstScreenWindow{-8, -7};
  platform::Vector2 secondScreenWindow{7, 8};

  void Update() override;
};

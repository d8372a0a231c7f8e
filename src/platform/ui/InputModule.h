#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"

#include <string_view>
#include <tuple>

namespace platform {
class DataIssues;
}

namespace platform::ui {

// The scene's pointer settings for its engine's event system: while enabled, a press must move
// dragThreshold screen points before it counts as a drag (and stops being a click).
class InputModule final : public Component {
 public:
  static constexpr std::string_view TypeName = "InputModule";
  static auto Fields() { return std::tuple{Field{"dragThreshold", &InputModule::dragThreshold}}; }
  void Validate(DataIssues& issues) const;

  float DragThreshold() const { return dragThreshold; }
  void SetDragThreshold(float points);

  void OnEnable() override;
  void OnDisable() override;

 private:
  float dragThreshold = 10;
};

}  // namespace platform::ui

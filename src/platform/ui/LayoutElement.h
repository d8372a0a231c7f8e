#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Math.h"

#include <string_view>
#include <tuple>

namespace platform::ui {

// The size a child asks of a layout group that controls its children's sizes, in place of what
// its graphic would ask (a picture's own size is its file's, seldom the size it is shown at).
// Negative on an axis: no say there.
class LayoutElement final : public Component {
 public:
  static constexpr std::string_view TypeName = "LayoutElement";
  static auto Fields() {
    return std::tuple{Field{"preferredWidth", &LayoutElement::preferredWidth},
                      Field{"preferredHeight", &LayoutElement::preferredHeight}};
  }

  Vector2 PreferredSize() const { return {preferredWidth, preferredHeight}; }
  void SetPreferredSize(Vector2 value);

  void OnEnable() override;
  void OnDisable() override;

 private:
  float preferredWidth = -1;
  float preferredHeight = -1;
};

}  // namespace platform::ui

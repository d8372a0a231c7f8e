#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"

#include <string_view>
#include <tuple>

namespace platform::ui {

// Settings for a whole subtree: alpha multiplies every graphic below (nested groups multiply);
// interactable false makes every control below unresponsive; blocksRaycasts false makes every
// graphic below invisible to the pointer, so presses reach whatever lies behind.
class CanvasGroup final : public Component {
 public:
  static constexpr std::string_view TypeName = "CanvasGroup";
  static auto Fields() {
    return std::tuple{Field{"alpha", &CanvasGroup::alpha, Range::Between(0, 1)},
                      Field{"interactable", &CanvasGroup::interactable},
                      Field{"blocksRaycasts", &CanvasGroup::blocksRaycasts}};
  }

  float Alpha() const { return alpha; }
  void SetAlpha(float value);  // clamped to [0, 1]
  bool Interactable() const { return interactable; }
  void SetInteractable(bool value);
  bool BlocksRaycasts() const { return blocksRaycasts; }
  void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace platform::ui

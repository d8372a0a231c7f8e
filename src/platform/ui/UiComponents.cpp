/*
 * Adds the toolkit's concrete component types to a registry, one call per type. Each type is
 * passed as a template argument, so its header is included here; a new component needs both its
 * include and its own line below.
 */
#include "platform/ui/UiComponents.h"

#include "platform/data/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputModule.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace platform::ui {

// Graphic and Selectable are not added themselves: Text and Toggle, which derive from them, list
// the base's fields in their own Fields().
void RegisterUiComponents(Registry& registry) {
  registry.AddComponent<Canvas>();
  registry.AddComponent<CanvasScaler>();
  registry.AddComponent<RectTransform>();
  registry.AddComponent<Image>();
  registry.AddComponent<Text>();
  registry.AddComponent<Button>();
  registry.AddComponent<Toggle>();
  registry.AddComponent<ScrollView>();
  registry.AddComponent<CanvasGroup>();
  registry.AddComponent<RectMask>();
  registry.AddComponent<HorizontalLayoutGroup>();
  registry.AddComponent<VerticalLayoutGroup>();
  registry.AddComponent<LayoutElement>();
  registry.AddComponent<InputModule>();
}

}  // namespace platform::ui

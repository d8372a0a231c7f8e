#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/data/EnumNames.h"
#include "platform/render/Rect.h"
#include "platform/ui/Text.h"

#include <cstddef>
#include <string_view>
#include <tuple>

namespace platform::ui {

class RectTransform;

// Insets of a layout group's rectangle, canvas units.
struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
  friend bool operator==(const Padding&, const Padding&) = default;
  static auto Fields() {
    return std::tuple{Field{"left", &Padding::left}, Field{"right", &Padding::right}, Field{"top", &Padding::top},
                      Field{"bottom", &Padding::bottom}};
  }
};

// Places the active children of its object one after another along one axis (the base of the
// horizontal and vertical groups), at every layout: padding inside its rectangle, spacing between
// children, the row as a whole aligned by childAlignment (a TextAnchor: upper/middle/lower,
// left/center/right). With controlChildWidth / controlChildHeight a child takes its preferred size
// on that axis (its LayoutElement's, else a text's measured size or a picture's own size), else it
// keeps its size. A group owns its children's anchors (upper left) and positions.
class LayoutGroup : public Component {
 public:
  const Padding& GetPadding() const { return padding; }
  void SetPadding(const Padding& value);
  float Spacing() const { return spacing; }
  void SetSpacing(float value);
  TextAnchor ChildAlignment() const { return childAlignment; }
  void SetChildAlignment(TextAnchor value);
  bool ControlChildWidth() const { return controlChildWidth; }
  void SetControlChildWidth(bool value);
  bool ControlChildHeight() const { return controlChildHeight; }
  void SetControlChildHeight(bool value);

  // Places the children now (done by itself at every layout in which something changed).
  void Arrange();

  void OnEnable() override;
  void OnDisable() override;

 protected:
  static auto LayoutFields() {
    return std::tuple{Field{"padding", &LayoutGroup::padding}, Field{"spacing", &LayoutGroup::spacing},
                      Field{"childAlignment", &LayoutGroup::childAlignment},
                      Field{"controlChildWidth", &LayoutGroup::controlChildWidth},
                      Field{"controlChildHeight", &LayoutGroup::controlChildHeight}};
  }
  virtual bool Horizontal() const = 0;

 private:
  friend class UiSystem;
  void Arrange(const platform::Rect& rect);
  template <typename T>
  void Set(T& field, const T& value);

  Padding padding;
  float spacing = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool controlChildWidth = false;
  bool controlChildHeight = false;
  std::size_t arrangedChildren = 0;  // its object's children at the last layout
};

}  // namespace platform::ui

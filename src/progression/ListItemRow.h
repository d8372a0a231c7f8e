#pragma once

#include "platform/Component.h"

namespace platform::ui {
class Image;
}

namespace UI::ListItems {

// The row button that shows a list item, as the item sees it. The bottom list's buttons
// implement it; defining it here keeps the items free of the list that draws them.
class ListItemRow : public platform::Component {
 public:
  // The item's own picture on the row; null when the row has none.
  virtual platform::ui::Image* RowUpgradeImage() const = 0;
};

}  // namespace UI::ListItems

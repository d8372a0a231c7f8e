/*
 * Switches a tab between its normal and selected look and passes button clicks on as ButtonClick.
 * Initialize and SetSelectState change the stored state, then leave the drawing to Show.
 */
#include "ui/BottomList/TabController.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <utility>

namespace UI::BottomList {

void TabController::Initialize(std::string tabSprite, std::string selectedTabSprite, int index) {
  this->tabSprite = std::move(tabSprite);
  this->selectedTabSprite = std::move(selectedTabSprite);
  this->index = index;
  selected = false;
  Show();
}

void TabController::SetSelectState(bool value) {
  selected = value;
  Show();
}

void TabController::Show() {
  if (platform::ui::Image* picture = image.Get()) picture->SetSprite(selected ? selectedTabSprite : tabSprite);
  // Skipped when both handles name one image, since the frame would overwrite the tab's picture.
  // Without a selected frame the normal one stays.
  platform::ui::Image* frame = background.Get();
  if (frame && frame != image.Get() && !backgroundSprite.empty())
    frame->SetSprite(selected && !selectedBackgroundSprite.empty() ? selectedBackgroundSprite : backgroundSprite);
}

void TabController::OnEnable() {
  if (platform::ui::Button* b = button.Get()) clickToken = b->OnClick().Subscribe([this] { ButtonClick.Raise(); });
}

void TabController::OnDisable() {
  if (platform::ui::Button* b = button.Get()) b->OnClick().Unsubscribe(clickToken);
  clickToken = {};
}

}  // namespace UI::BottomList

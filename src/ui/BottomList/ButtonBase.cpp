/*
 * Binds one list button to a ListItem and keeps the two in step. Initialize lets go of the former
 * item, subscribes to the new one's Refresh event and to the button's click, and draws the first
 * state; later Refresh events update the layout, the tappable state, the pulse and the price icon.
 * A click checks the item again, passes the purchase to it, plays the effects and refreshes. Awake
 * has to run before the first Refresh, because it stores the designed layout that Refresh puts
 * back.
 */
#include "ui/BottomList/ButtonBase.h"

#include "audio/AudioSourceListener.h"
#include "audio/SoundSettings.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/ListItem.h"
#include "runtime/ColorAnimation.h"
#include "runtime/ColorUtil.h"
#include "runtime/MultipleCoroutine.h"
#include "runtime/TransformUtils.h"
#include "ui/BottomList/TabController.h"

#include <fmt/format.h>

namespace UI::BottomList::Buttons {

using platform::Vector2;
using platform::Vector3;
using Utilities::TransformUtils;
using Utilities::AlphaAnimation::ColorAnimation;

namespace {
constexpr float PulseScale = 1.1f;
// Growing and shrinking take this long each, so one full pulse lasts 0.4 s.
constexpr float PulseHalfTime = 0.2f;
constexpr float PulseBackTime = 0.1f;
// The purchase's answer: short enough to be over before the next tap of a quick player.
constexpr float FlashAlpha = 0.6f;
constexpr float FlashTime = 0.3f;
constexpr float PopScale = 1.3f;
constexpr float PopUpTime = 0.08f;
// Up and down together take 0.08 + 0.17 = 0.25 s, so the pop ends before the 0.3 s flash.
constexpr float PopDownTime = 0.17f;
constexpr float LockShowTime = 0.1f;
constexpr float LockHideTime = 0.2f;

void ShowLock(platform::ui::Image* lock) {
  // The object's active state tells whether the lock is already shown, so repeated calls do not
  // restart the fade.
  if (!lock || lock->Object().ActiveSelf()) return;
  lock->Object().SetActive(true);
  ColorAnimation::AnimateAlpha(*lock, 1.0f, LockShowTime);
}

void HideLock(platform::ui::Image* lock) {
  if (!lock || !lock->Object().ActiveSelf()) return;
  ColorAnimation::AnimateAlpha<platform::ui::Image>(*lock, 0.0f, LockHideTime, [](platform::ui::Image* faded) {
    // Switched off when the fade ends, since doing it earlier would cut the fade short.
    if (faded) faded->Object().SetActive(false);
  });
}
}  // namespace

std::string ButtonBase::LevelLockText(int lockLevel) { return fmt::format("lvl {}", lockLevel); }

ButtonBase::ButtonBase() = default;
// Defined here, where MultipleCoroutine is a complete type, as deleting the pulse routine
// requires.
ButtonBase::~ButtonBase() = default;

void ButtonBase::Awake() {
  platform::ui::RectTransform::Require(Object());
  group = GetComponent<platform::ui::CanvasGroup>();
  if (!group.Get()) group = &Object().AddComponent<platform::ui::CanvasGroup>();
  // The layout as designed, so a row without a price can centre the picture and put it back.
  if (platform::ui::Image* picture = upgradeButtonImage.Get()) {
    const platform::ui::RectTransform& r = picture->GetRectTransform();
    initialButtonImagePos = r.AnchoredPosition();
    initialButtonImageAnchorMin = r.AnchorMin();
    initialButtonImageAnchorMax = r.AnchorMax();
    initialButtonImagePivot = r.Pivot();
  }
  if (const platform::ui::HorizontalLayoutGroup* prices = priceContainer.Get())
    initialPricePadding = prices->GetPadding();
}

platform::ui::RectTransform& ButtonBase::ButtonRect() const { return platform::ui::RectTransform::Require(Object()); }

Vector2 ButtonBase::Size() const {
  const Vector2 size = ButtonRect().Size();
  const Vector3 scale = Object().GetTransform().LocalScale();
  // The size as scaled by the button's own transform: 200 x 80 at scale 0.5 gives 100 x 40.
  return {size.x * scale.x, size.y * scale.y};
}

Vector2 ButtonBase::AnchoredPosition() const { return ButtonRect().AnchoredPosition(); }
void ButtonBase::SetAnchoredPosition(Vector2 value) { ButtonRect().SetAnchoredPosition(value); }
Vector3 ButtonBase::Position() const { return Object().GetTransform().Position(); }
void ButtonBase::SetPosition(Vector3 value) { Object().GetTransform().SetPosition(value); }

float ButtonBase::Alpha() const {
  const platform::ui::CanvasGroup* g = group.Get();
  return g ? g->Alpha() : 1;
}

void ButtonBase::SetAlpha(float value) {
  // May be called before Awake has filled the group, so the lookup is repeated here.
  if (!group.Get()) group = GetComponent<platform::ui::CanvasGroup>();
  if (!group.Get()) group = &Object().AddComponent<platform::ui::CanvasGroup>();
  group->SetAlpha(value);
}

void ButtonBase::SetText(const platform::Handle<platform::ui::Text>& text, std::string_view value) {
  if (platform::ui::Text* t = text.Get()) t->SetText(value);
}

// Has to come after Refresh, whose last step shows the price icon again whenever the item has one.
void ButtonBase::ShowLevelLockedPrice(platform::ui::Image* levelLockImage) {
  ShowLock(levelLockImage);
  if (platform::ui::Image* price = priceImage.Get()) {
    price->SetSprite("");
    price->Object().SetActive(false);
  }
  if (listItem) SetText(upgradePrice, LevelLockText(listItem->CurrentLockLevel()));
}

void ButtonBase::ShowPrice(platform::ui::Image* levelLockImage) {
  // The lock is hidden even when no item is bound; the price needs the item.
  HideLock(levelLockImage);
  if (!listItem) return;
  if (platform::ui::Image* price = priceImage.Get()) {
    const std::string_view sprite = listItem->PriceImage();
    price->SetSprite(sprite);
    price->Object().SetActive(!sprite.empty());
  }
  SetText(upgradePrice, listItem->PriceText());
}

std::string_view ButtonBase::BuyPictureSprite(std::string_view lockSprite) const {
  if (!listItem) return {};
  return listItem->IsLocked() || listItem->IsLevelLocked() ? lockSprite : listItem->ButtonImage();
}

void ButtonBase::AlignPrice(bool pictureShown) {
  platform::ui::HorizontalLayoutGroup* prices = priceContainer.Get();
  if (!prices) return;
  prices->SetChildAlignment(pictureShown ? platform::ui::TextAnchor::MiddleRight
                                         : platform::ui::TextAnchor::MiddleCenter);
  // Without the picture the price stands in the middle of the button, not of the room beside it.
  platform::ui::Padding padding = initialPricePadding;
  // Equal sides centre the price: left 60 and right 10 become 10 and 10. Working on a copy of the
  // designed padding lets the next call with a picture bring back 60.
  if (!pictureShown) padding.left = padding.right;
  prices->SetPadding(padding);
}

// Must run while listItem still points at the item that issued the token. Clearing both tokens
// leaves nothing stale for a second call.
void ButtonBase::Unbind() {
  if (listItem) listItem->Refresh().Unsubscribe(refreshToken);
  refreshToken = {};
  if (platform::ui::Button* b = upgradeButton.Get()) b->OnClick().Unsubscribe(clickToken);
  clickToken = {};
}

void ButtonBase::Initialize(ListItems::ListItem& item, TabController& tab) {
  Unbind();  // a button taken again from the pool lets go of its last item first
  tabController = &tab;
  listItem = &item;
  Object().SetName(item.UpgradeName());
  // Taken from the item before the first Refresh, so that binding alone does not count as a change
  // and raise ButtonStateChange.
  isSetEnabled = item.IsEnabled();
  Object().SetActive(isSetEnabled);

  refreshToken = item.Refresh().Subscribe([this] { Refresh(); });
  item.SetButton(this);
  Refresh();

  if (platform::ui::Button* b = upgradeButton.Get())
    clickToken = b->OnClick().Subscribe([this] { OnUpgradeButtonClick(); });

  if (platform::ui::Image* picture = upgradeImage.Get()) {
    const std::string_view sprite = item.UpgradeImage();
    picture->Object().SetActive(!sprite.empty());
    if (!sprite.empty()) {
      picture->SetSprite(sprite);
      picture->SetPreserveAspect(true);
    }
  }
}

// Compares the item's enabled state with the last one seen. Turning off raises the event and stops
// there; staying off does nothing; turning on raises the event and goes on to redraw.
void ButtonBase::Refresh() {
  if (!listItem) return;
  const ListItems::ListItem& item = *listItem;
  const bool enabled = item.IsEnabled();
  if (isSetEnabled && !enabled) {
    // Stored before the event is raised, so a listener that calls Refresh does not raise it again.
    isSetEnabled = false;
    ButtonStateChange.Raise(*this, false);
    return;
  }
  if (!isSetEnabled) {
    if (!enabled) return;
    isSetEnabled = true;
    ButtonStateChange.Raise(*this, true);
  }

  if (platform::ui::Image* picture = upgradeButtonImage.Get()) {
    platform::ui::RectTransform& r = picture->GetRectTransform();
    if (item.PriceText().empty()) {
      r.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
      r.SetPivot({0.5f, 0.5f});
      // Without a price the picture is centred sideways but keeps its designed height.
      r.SetAnchoredPosition({0, initialButtonImagePos.y});
    } else {
      r.SetAnchors(initialButtonImageAnchorMin, initialButtonImageAnchorMax);
      r.SetPivot(initialButtonImagePivot);
      r.SetAnchoredPosition(initialButtonImagePos);
    }
    if (!item.IsAvailable()) picture->Object().SetActive(false);
  }

  // The same three conditions guard OnUpgradeButtonClick; change them together.
  const bool tappable = item.IsPurchasable() && item.IsAvailable() && !item.IsLevelLocked();
  if (platform::ui::Button* b = upgradeButton.Get()) b->SetInteractable(tappable);
  if (item.PulseButtonWhenAvailable()) UpdatePulse(tappable);

  if (platform::ui::Image* price = priceImage.Get()) {
    const std::string_view sprite = item.PriceImage();
    price->SetSprite(sprite);
    price->Object().SetActive(!sprite.empty());
  }
}

bool ButtonBase::IsPulsing() const { return buttonPulseScaleRoutine && buttonPulseScaleRoutine->IsRunning(); }

void ButtonBase::UpdatePulse(bool tappable) {
  platform::ui::Button* b = upgradeButton.Get();
  if (!b) return;
  // A pulse already running is left alone, so frequent refreshes do not restart it mid-grow.
  if (tappable && !IsPulsing()) {
    // A hidden button waits for the refresh after it is shown: routines need a live host.
    if (!IsActiveAndEnabled()) return;
    if (!buttonPulseScaleRoutine) {
      buttonPulseScaleRoutine = std::make_unique<Utilities::MultipleCoroutine>(this);
      // The steps run later, when the button may be gone; the handle then gives null and the step
      // an empty routine.
      platform::Handle<platform::SceneObject> target(&b->Object());
      buttonPulseScaleRoutine->Add([target] {
        platform::SceneObject* o = target.Get();
        return o ? TransformUtils::LerpScale(*o, {PulseScale, PulseScale, 1}, PulseHalfTime) : platform::Routine();
      });
      buttonPulseScaleRoutine->Add([target] {
        platform::SceneObject* o = target.Get();
        return o ? TransformUtils::LerpScale(*o, {1, 1, 1}, PulseHalfTime) : platform::Routine();
      });
    }
    buttonPulseScaleRoutine->StartCoroutines(true);
  } else if (!tappable && buttonPulseScaleRoutine) {
    StopPulse(PulseBackTime);
  }
}

// Ends the pulse at whatever scale it has reached and brings the button back to 1, over backTime
// when it is positive and the button is active in the scene, otherwise at once.
void ButtonBase::StopPulse(float backTime) {
  if (!buttonPulseScaleRoutine) return;
  buttonPulseScaleRoutine->Dispose();
  buttonPulseScaleRoutine.reset();
  platform::ui::Button* b = upgradeButton.Get();
  if (!b) return;
  if (backTime > 0 && b->Object().ActiveInHierarchy())
    TransformUtils::MoveScale(b->Object(), {1, 1, 1}, backTime);
  else
    b->Object().GetTransform().SetLocalScale({1, 1, 1});
}

void ButtonBase::OnUpgradeButtonClick() {
  if (!listItem) return;
  ListItems::ListItem& item = *listItem;
  // The toolkit only clicks an interactable button; asking again keeps a stale state from buying.
  if (!(item.IsPurchasable() && item.IsAvailable() && !item.IsLevelLocked())) return;
  item.OnButtonClick();
  ShowPurchase();
  // The purchase may have changed the price or the state, so the button is redrawn before the
  // listeners of ButtonClick hear of it.
  Refresh();
  ButtonClick.Raise();
  // A sound the catalogue does not have is skipped, like every missing sound.
  if (const auto type = platform::EnumFromName<Game::Audio::SoundType>(item.ButtonClickSound()))
    if (Game::Audio::AudioSourceListener* source = Game::Audio::SoundSettings::Source(*type)) source->PlayOneShot();
  SendWatchReward();
  // The object's name is the item's UpgradeName, given in Initialize.
  item.SendWatchReward(Object().Name());
}

void ButtonBase::ShowPurchase() {
  if (!IsActiveAndEnabled()) return;  // routines need a live button
  if (platform::ui::Image* flash = purchaseFlash.Get()) {
    flash->Object().SetActive(true);
    // Replaces the alpha alone and keeps the designed colour; a tap during an earlier flash starts
    // again from 0.6.
    flash->SetColor(Utilities::ColorUtil::SetAlpha(flash->GetColor(), FlashAlpha));
    ColorAnimation::AnimateAlpha<platform::ui::Image>(*flash, 0.0f, FlashTime, [](platform::ui::Image* faded) {
      if (faded) faded->Object().SetActive(false);
    });
  }
  if (platform::ui::Image* picture = upgradeImage.Get(); picture && picture->Object().ActiveInHierarchy()) {
    const platform::Handle<platform::SceneObject> target(&picture->Object());
    // The shrink starts from the end of the growth, and its handle covers a picture destroyed in
    // between.
    TransformUtils::MoveScale(picture->Object(), {PopScale, PopScale, 1}, PopUpTime, [target] {
      if (platform::SceneObject* o = target.Get()) TransformUtils::MoveScale(*o, {1, 1, 1}, PopDownTime);
    });
  }
}

void ButtonBase::OnDisable() {
  // A pulse stopped with its host would leave the button mid-grow.
  StopPulse(0);
}

// Both subscriptions capture this, so they must not outlive the button.
void ButtonBase::OnDestroy() { Unbind(); }

}  // namespace UI::BottomList::Buttons

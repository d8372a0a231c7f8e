/*
 * Hides the last two game screens behind a picture with a message until the smelters upgrade is
 * bought. Awake looks the upgrade up, and the layout and text updates do nothing without it.
 * OnGameScreensCreated does the main work: it takes the cover and message from the object pool
 * once, keeps them in handles, and sizes and places them again on later layouts. Changes of player
 * level rewrite the message, and the purchase fades the cover out.
 */
#include "transport/SmeltersScreenLockedSpriteController.h"

#include "core/GameData.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/data/DataIssues.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "progression/UpgradeSettings.h"
#include "progression/UpgradeType.h"
#include "progression/UpgradeTypeListItem.h"
#include "runtime/AlphaAnimatedWorldText.h"
#include "runtime/ColorAnimation.h"
#include "runtime/ObjectPool.h"
#include "screens/GameScreenController.h"
#include "screens/GameScreensManager.h"
#include "transport/LockedScreenMessage.h"
#include "transport/SpriteFade.h"

#include <cstddef>
#include <stdexcept>

namespace Game::Smelters {

using platform::Vector2;
using platform::Vector3;
using Utilities::AlphaAnimation::ColorAnimation;

void SmeltersScreenLockedSpriteController::Validate(platform::DataIssues& issues) const {
  // Written as a negated comparison so that a NaN is reported too; a plain "less than 0" test
  // would let it through.
  if (!(dissapearTime >= 0)) issues.Add("dissapearTime", "must be 0 or more seconds");
  if (!(dissapearDelay >= 0)) issues.Add("dissapearDelay", "must be 0 or more seconds");
}

// Has to run before Awake, which reads the upgrade settings once and does not look again.
void SmeltersScreenLockedSpriteController::SetReferences(GameScreen::GameScreensManager* manager,
                                                         platform::SpriteRenderer* backgroundPicture,
                                                         LockedScreenMessage* message,
                                                         const Settings::UI::Tabs::UpgradeSettings* upgrades) {
  gameScreensManager = manager;
  backgroundTemplate = backgroundPicture;
  lockedMessageTemplate = message;
  upgradeSettings = upgrades;
}

void SmeltersScreenLockedSpriteController::SetTimes(float disappearTime, float disappearDelay) {
  dissapearTime = disappearTime;
  dissapearDelay = disappearDelay;
}

void SmeltersScreenLockedSpriteController::Awake() {
  if (!upgradeSettings) {
    platform::Log::Error(
        "SmeltersScreenLockedSpriteController \"{}\": no upgrade settings; the second screen stays "
        "uncovered.",
        Object().Name());
    return;
  }
  // An upgrade list without this entry makes the lookup throw. Catching it here leaves
  // smeltersUpgrade unset, which the later methods test for, so the object runs on without a
  // cover.
  try {
    smeltersUpgrade = &upgradeSettings->GetUpgradeListItem(UI::ListItems::UpgradeType::SmeltersUnlock);
  } catch (const std::out_of_range& e) {
    platform::Log::Error("SmeltersScreenLockedSpriteController \"{}\": {}; the second screen stays uncovered.",
                         Object().Name(), e.what());
  }
}

void SmeltersScreenLockedSpriteController::OnEnable() {
  levelToken = GameData::LevelChanged().Subscribe([this](int level) { OnPlayerLevelChanged(level); });
  if (smeltersUpgrade) {
    unlockEvent = &smeltersUpgrade->LevelIncreased();
    unlockToken = unlockEvent->Subscribe([this] { OnUnlockBought(); });
  }
  // An existing cover blocks the catch-up call below, so switching this object off and on does not
  // lay the screens out a second time.
  if (GameScreen::GameScreensManager* manager = gameScreensManager.Get()) {
    screensToken = manager->GameScreensCreated.Subscribe(
        [this](const std::vector<GameScreen::GameScreenController*>& screens) { OnGameScreensCreated(screens); });
    // The screens may have been laid out before this object was switched on.
    if (manager->AreScreensCreated() && !background.Get()) OnGameScreensCreated(manager->GameScreens());
  }
}

void SmeltersScreenLockedSpriteController::OnDisable() {
  GameData::LevelChanged().Unsubscribe(levelToken);
  // unlockEvent is null when Awake found no upgrade, as OnEnable then made no such subscription.
  if (unlockEvent) unlockEvent->Unsubscribe(unlockToken);
  unlockEvent = nullptr;
  if (GameScreen::GameScreensManager* manager = gameScreensManager.Get())
    manager->GameScreensCreated.Unsubscribe(screensToken);
}

bool SmeltersScreenLockedSpriteController::IsLockedAt(int playerLevel) const {
  // Dereferences smeltersUpgrade unchecked, so callers test it first. The lock level itself counts
  // as reached: with a lock level of 10, player level 9 is locked and 10 is not.
  return playerLevel < smeltersUpgrade->CurrentLockLevel();
}

void SmeltersScreenLockedSpriteController::OnGameScreensCreated(
    const std::vector<GameScreen::GameScreenController*>& screens) {
  // Once the upgrade is above level 0 there is nothing to hide. This also keeps later layouts from
  // moving a cover that has already faded.
  if (!smeltersUpgrade || smeltersUpgrade->CurrentLevelUpgrade().Level() > 0) return;
  if (screens.empty()) {
    platform::Log::Error("SmeltersScreenLockedSpriteController \"{}\": no game screens to cover.", Object().Name());
    return;
  }

  // Screens laid out again move the cover they already have rather than stacking a second one.
  platform::SpriteRenderer* cover = background.Get();
  if (!cover) {
    cover = Utilities::ObjectPool::PullOrCreate(backgroundTemplate.Get());
    if (!cover) return;  // the pool has said why
    cover->Object().SetParent(&Object(), false);
    SpriteFade(*cover);
    background = cover;
  }

  // The last screen and the one before it: their widths side by side, the height of the earlier.
  Vector3 size{0, 0, 0};
  int count = 0;
  // Runs from the last screen backwards and stops after two, or after one if there is no other.
  // With a last screen of 10 by 7 and an 8 by 6 one before it, size goes from (10, 7) to (18, 6).
  for (std::size_t i = screens.size(); i > 0 && count < 2; --i, ++count) {
    const Vector2 screenSize = screens[i - 1]->Size();
    size = {size.x + screenSize.x, screenSize.y, 1};
  }
  platform::Log::Info("Count = {0}", count);

  const GameScreen::GameScreenController& last = *screens.back();
  const Vector2 lastPosition = last.Position();
  platform::SceneObject& coverObject = cover->Object();
  // The size is used directly as the scale, which fits a picture one unit wide and high under an
  // unscaled parent. For the position, take the last screen at x 100 with width 10 and a cover 18
  // wide: the centre is 100 - (18 - 10) / 2 = 96, and both right edges lie at 105.
  coverObject.GetTransform().SetLocalScale(size);
  // The cover's right edge meets the last screen's right edge.
  coverObject.GetTransform().SetPosition({lastPosition.x - (size.x - last.Size().x) / 2, lastPosition.y, CoverDepth});

  // Looked up apart from the cover, so if the pool gave no message last time, the next layout
  // tries again while the cover stays in use.
  LockedScreenMessage* message = lockedMessage.Get();
  if (!message) {
    message = Utilities::ObjectPool::PullOrCreate(lockedMessageTemplate.Get());
    if (!message) return;
    // The text fades with the cover, which paints only through adapters.
    if (platform::WorldText* text = message->Text();
        text && !text->Object().GetComponent<Utilities::AlphaAnimation::AlphaAnimatedWorldText>())
      text->Object().AddComponent<Utilities::AlphaAnimation::AlphaAnimatedWorldText>();
    lockedMessage = message;
  }
  message->Object().SetParent(&coverObject, true);
  // Centred on the last screen and not on the cover, whose own centre is shifted towards the
  // screen before it.
  message->Object().GetTransform().SetPosition({lastPosition.x, lastPosition.y, 0});
  message->SetMessageText(IsLockedAt(GameData::CurrentLevel()));
}

// A level change before the first layout finds no message and is dropped without loss, since the
// layout reads the current level itself.
void SmeltersScreenLockedSpriteController::OnPlayerLevelChanged(int level) {
  if (LockedScreenMessage* message = lockedMessage.Get(); message && smeltersUpgrade)
    message->SetMessageText(IsLockedAt(level));
}

void SmeltersScreenLockedSpriteController::OnUnlockBought() {
  platform::SpriteRenderer* cover = background.Get();
  // No cover exists if the screens have not been laid out yet or the pool supplied none.
  if (!cover) return;
  // The faded cover stays where it is, invisible.
  ColorAnimation::AnimateAlpha(*cover, 0.0f, dissapearTime, dissapearDelay);
}

}  // namespace Game::Smelters

#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/render/SpriteRenderer.h"
#include "screens/GameScreensManager.h"
#include "transport/LockedScreenMessage.h"

#include <string_view>
#include <tuple>
#include <vector>

namespace platform {
class DataIssues;
}
namespace Settings::UI::Tabs {
class UpgradeSettings;
}
namespace UI::ListItems {
class UpgradeTypeListItem;
}

namespace Game::Smelters {

// Covers the second screen and the zone before it until the smelters are unlocked: a picture over
// both with a message on the last screen, locked or available as the player's level allows. The
// cover is made when the screens are laid out, only while the unlock is not yet bought, and fades
// away once it is.
class SmeltersScreenLockedSpriteController : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "SmeltersScreenLockedSpriteController";
  // In front of the screens' pictures (depth 0), behind the camera (-10).
  static constexpr float CoverDepth = -8;

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    using C = SmeltersScreenLockedSpriteController;
    return std::tuple{Field{"gameScreensManager", &C::gameScreensManager, FieldUse::Required},
                      Field{"backgroundTemplate", &C::backgroundTemplate, FieldUse::Required},
                      Field{"lockedMessageTemplate", &C::lockedMessageTemplate, FieldUse::Required},
                      Field{"upgradeSettings", &C::upgradeSettings, FieldUse::Required},
                      Field{"dissapearTime", &C::dissapearTime},
                      Field{"dissapearDelay", &C::dissapearDelay}};
  }
  void Validate(platform::DataIssues& issues) const;

  void SetReferences(GameScreen::GameScreensManager* manager, platform::SpriteRenderer* background,
                     LockedScreenMessage* message, const Settings::UI::Tabs::UpgradeSettings* upgrades);
  void SetTimes(float disappearTime, float disappearDelay);

  // Null until the screens were laid out with the unlock not yet bought.
  platform::SpriteRenderer* Background() const { return background.Get(); }
  LockedScreenMessage* LockedMessage() const { return lockedMessage.Get(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnGameScreensCreated(const std::vector<GameScreen::GameScreenController*>& screens);
  void OnPlayerLevelChanged(int level);
  void OnUnlockBought();
  bool IsLockedAt(int playerLevel) const;

  platform::Handle<GameScreen::GameScreensManager> gameScreensManager;
  platform::Handle<platform::SpriteRenderer> backgroundTemplate;
  platform::Handle<LockedScreenMessage> lockedMessageTemplate;
  const Settings::UI::Tabs::UpgradeSettings* upgradeSettings = nullptr;
  float dissapearTime = 0.5f;
  float dissapearDelay = 0;

  platform::Handle<platform::SpriteRenderer> background;
  UI::ListItems::UpgradeTypeListItem* smeltersUpgrade = nullptr;
  platform::Handle<LockedScreenMessage> lockedMessage;

  platform::EventToken screensToken, unlockToken, levelToken;
  platform::Event<>* unlockEvent = nullptr;
};

}  // namespace Game::Smelters

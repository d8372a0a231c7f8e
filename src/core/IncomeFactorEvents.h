#pragma once

#include "core/BonusType.h"
#include "core/BoosterType.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Handle.h"

#include <functional>
#include <string_view>

namespace platform {
class SceneObject;
class SettingsAsset;
}  // namespace platform

namespace Game {

// How running boosters and bonuses announce the factors they put on the game. Each effect is
// announced twice: with isEnabled true when it starts and false when it ends. The announcers
// (the boosters settings asset, the bonus view) implement the source interfaces below, so the
// receivers in lower layers can listen without knowing them.

// (boosterType, multiplier, time: the booster's duration in seconds, isEnabled)
using ChangeBoosterTypeMutiplierEvent = platform::Event<BoosterType, float, float, bool>;

// What a receiver reads from a bonus that starts or ends; the bonus record implements it.
class IBonus {
 public:
  virtual BonusType GetBonusType() const = 0;
  virtual float GetMoneyMultiplier() const = 0;        // income factor of a Money bonus
  virtual float GetSpawnAmountMultiplier() const = 0;  // spawn-rate factor of a SpeedBoost bonus
  virtual float GetPressPowerMultiplier() const = 0;   // strike-force factor of a SpeedBoost bonus

 protected:
  ~IBonus() = default;
};

// (bonus, isEnabled)
using BonusStateChangeEvent = platform::Event<const IBonus&, bool>;

class IBoosterMultiplierSource {
 public:
  virtual ChangeBoosterTypeMutiplierEvent& ChangeBoosterTypeMutiplier() = 0;

 protected:
  ~IBoosterMultiplierSource() = default;
};

class IBonusStateSource {
 public:
  virtual BonusStateChangeEvent& BonusStateChange() = 0;

 protected:
  ~IBonusStateSource() = default;
};

// The component of the object that announces bonus states (an IBonusStateSource), or null.
platform::Component* FindBonusSource(const platform::SceneObject& object);

// A receiver's subscription to the booster announcements of a settings asset. Start replaces a
// running one; an asset that announces nothing is warned about in the owner's name and left.
class BoosterSubscription {
 public:
  using Handler = std::function<void(BoosterType, float, float, bool)>;
  void Start(std::string_view owner, platform::SettingsAsset* boostersSettings, Handler handler);
  void Stop();
  bool Active() const { return event != nullptr; }

 private:
  ChangeBoosterTypeMutiplierEvent* event = nullptr;  // settings assets live for the whole run
  platform::EventToken token;
};

// A receiver's subscription to the bonus announcements of the bonus view object, the same way.
class BonusSubscription {
 public:
  using Handler = std::function<void(const IBonus&, bool)>;
  void Start(std::string_view owner, platform::SceneObject* bonusView, Handler handler);
  void Stop();
  bool Active() const { return source.Get() != nullptr; }

 private:
  platform::Handle<platform::Component> source;  // the bonus view may go before the receiver
  platform::EventToken token;
};

}  // namespace Game

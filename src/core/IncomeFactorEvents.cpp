/*
 * Connects receivers to the sources that announce booster and bonus factors. Start drops the
 * previous subscription, finds the source interface by dynamic_cast and keeps the token that Stop
 * needs to unsubscribe.
 */
#include "core/IncomeFactorEvents.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/data/SettingsAsset.h"

namespace Game {

platform::Component* FindBonusSource(const platform::SceneObject& object) {
  // The first match in component order wins; later sources on the same object are not heard.
  for (std::size_t i = 0; i < object.ComponentCount(); ++i)
    if (dynamic_cast<IBonusStateSource*>(&object.ComponentAt(i))) return &object.ComponentAt(i);
  return nullptr;
}

void BoosterSubscription::Start(std::string_view owner, platform::SettingsAsset* boostersSettings, Handler handler) {
  // Comes before the null check, so starting with no asset still ends the old subscription.
  Stop();
  if (!boostersSettings) return;
  auto* announcer = dynamic_cast<IBoosterMultiplierSource*>(boostersSettings);
  if (!announcer) {
    platform::Log::Warning("{}: boostersSettings \"{}\" announces no booster multipliers.", owner,
                           boostersSettings->Name());
    return;
  }
  event = &announcer->ChangeBoosterTypeMutiplier();
  token = event->Subscribe(std::move(handler));
}

void BoosterSubscription::Stop() {
  // Without a subscription there is nothing to undo, so repeated calls do no harm.
  if (event) event->Unsubscribe(token);
  event = nullptr;
  token = {};
}

void BonusSubscription::Start(std::string_view owner, platform::SceneObject* bonusView, Handler handler) {
  Stop();
  if (!bonusView) return;
  platform::Component* announcer = FindBonusSource(*bonusView);
  if (!announcer) {
    platform::Log::Warning("{}: no component of bonusView \"{}\" announces bonus states.", owner, bonusView->Name());
    return;
  }
  source = announcer;
  token = dynamic_cast<IBonusStateSource&>(*announcer).BonusStateChange().Subscribe(std::move(handler));
}

void BonusSubscription::Stop() {
  // The handle is null once the announcer is gone, and its event with it; then only the token is
  // forgotten.
  if (platform::Component* announcer = source.Get())
    dynamic_cast<IBonusStateSource&>(*announcer).BonusStateChange().Unsubscribe(token);
  source = nullptr;
  token = {};
}

}  // namespace Game

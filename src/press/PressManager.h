#pragma once

#include "core/ISuspendable.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/Routine.h"
#include "press/BgFlashMaker.h"
#include "press/PressController.h"
#include "progression/Boostmeter.h"
#include "progression/SpeedMultiplierReceiver.h"
#include "runtime/Reference.h"

#include <string_view>
#include <tuple>

namespace platform {
class DataIssues;
class SceneObject;
}  // namespace platform
namespace Settings::UI::Tabs {
class PressVariationsSettings;
}

namespace Game::Press {

// Owns the press in play: takes the active variant's press from the pool, relays its strikes as
// PressCrush, feeds it the tap-driven speed factor and slows it to a stop and back while the
// game is suspended. Its position splits the play area into left and right.
class PressManager : public UI::Boosters::SpeedMultiplierReceiver, public ISuspendable {
 public:
  static constexpr std::string_view TypeName = "PressManager";
  static constexpr float SuspendTime = 0.5f;
  static constexpr float ResumeTime = 0.3f;

  // A strike of the current press; the argument is its force.
  platform::Event<float> PressCrush;

  // The boost meter's speed factor for the current press. Without a boost meter the press runs
  // at factor 1.
  void OnMultiplierChange(float multiplier) override;
  // Ramp the current press's speed factor to 0 over SuspendTime, and back to 1 over ResumeTime,
  // each cutting short the other. A repeat of the same call changes nothing.
  void Suspend() override;
  void Resume() override;

  // Returns the press in play (if any) to the pool and takes the active variant's press: under
  // world, at its template's own local position, its strikes relayed.
  void SetCurrentPress();
  PressController* CurrentPress() const { return currentPress.Get(); }

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    return std::tuple{Field{"world", &PressManager::world, FieldUse::Required},
                      Field{"bgFlashMaker", &PressManager::bgFlashMaker}, Field{"bonusView", &PressManager::bonusView},
                      Field{"boostmeter", &PressManager::boostmeter},
                      Field{"pressVariationsSettings", &PressManager::pressVariationsSettings, FieldUse::Required}};
  }
  // bonusView, when given, must carry the component that announces bonus states.
  void Validate(platform::DataIssues& issues) const;

  // The press is chosen once, when the manager is created.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  platform::Routine ChangeMultiplier(Utilities::Reference<float> multiplier, float to, float duration);
  void StartChange(float to, float duration);

  platform::Handle<platform::SceneObject> world;
  platform::Handle<BgFlashMaker> bgFlashMaker;
  platform::Handle<platform::SceneObject> bonusView;
  platform::Handle<UI::Boosters::Boostmeter> boostmeter;
  const Settings::UI::Tabs::PressVariationsSettings* pressVariationsSettings = nullptr;

  platform::Handle<PressController> currentPress;
  platform::EventToken crushToken;
  platform::EventToken boostmeterToken;
  platform::RoutineHandle changeSpeedMultiplierRoutine;
  bool isSuspended = false;
};

}  // namespace Game::Press

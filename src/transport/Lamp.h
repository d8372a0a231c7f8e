#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Handle.h"
#include "platform/Routine.h"
#include "platform/render/SpriteRenderer.h"

#include <string_view>
#include <tuple>

namespace platform {
class DataIssues;
}

namespace Game {

// A two-state light: an "off" picture and an "on" picture, both on objects at or below the lamp
// and neither below the other (a fade of one picture also paints what lies under it). It can be
// switched on and off with a fade, and flash.
//
// States: hidden; shown and off; flashing. Stop() returns from flashing to shown and off.
class Lamp : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "Lamp";

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    return std::tuple{
        Field{"lampOn", &Lamp::lampOn, FieldUse::Required}, Field{"lampOff", &Lamp::lampOff, FieldUse::Required},
        Field{"changeLampStateTime", &Lamp::changeLampStateTime}, Field{"lampStateTime", &Lamp::lampStateTime}};
  }
  void Validate(platform::DataIssues& issues) const;

  void SetPictures(platform::SpriteRenderer* on, platform::SpriteRenderer* off);
  void SetTimes(float changeStateTime, float stateTime);

  // true: shows the lamp, makes every picture transparent at once and fades the "off" picture in
  // over `time`. false: fades every picture out over `time`, then Stop() and hides the lamp.
  void SetActive(bool isEnabled, float time = 0);
  // Shows the lamp off, then for ever: the "on" picture fades in (or out) over
  // changeLampStateTime and holds for lampStateTime. A running flash starts over.
  void StartFlashing();
  // Ends the flashing and hides the "on" picture; the lamp stays shown, off.
  void Stop();
  bool IsFlickering() const { return lampFlickerRoutine.IsRunning(); }

  // The "on" picture starts transparent and hidden.
  void Awake() override;

 private:
  platform::Routine Flicker();

  platform::Handle<platform::SpriteRenderer> lampOn;
  platform::Handle<platform::SpriteRenderer> lampOff;
  float changeLampStateTime = 0.1f;
  float lampStateTime = 0.5f;

  platform::RoutineHandle lampFlickerRoutine;
};

}  // namespace Game

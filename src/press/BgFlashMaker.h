#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Routine.h"

#include <string_view>
#include <tuple>

namespace platform {
class Camera;
class SpriteRenderer;
}  // namespace platform

namespace Game::Press {

// Flashes the background: the background colour of the camera on its own object or, without
// one, the tint of its sprite, to flashColor and back. The press flashes it on every strike of
// the speed bonus.
class BgFlashMaker : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "BgFlashMaker";

  // Starts a flash to flashColor times colorMultiplier (alpha included), cutting short a
  // running one.
  void MakeFlash(float colorMultiplier = 1);

  platform::Color FlashColor() const { return flashColor; }
  platform::Color DefaultColor() const { return defaultColor; }
  float FlashAppearTime() const { return flashAppearTime; }
  float FlashDisappearTime() const { return flashDisappearTime; }
  void Configure(platform::Color flashColor, float flashAppearTime, float flashDisappearTime);
  // The colour now of whatever flashes.
  platform::Color CurrentColor() const;

  static auto Fields() {
    using platform::Field;
    using platform::Range;
    return std::tuple{Field{"flashColor", &BgFlashMaker::flashColor},
                      Field{"flashAppearTime", &BgFlashMaker::flashAppearTime, Range::AtLeast(0)},
                      Field{"flashDisappearTime", &BgFlashMaker::flashDisappearTime, Range::AtLeast(0)}};
  }

  // Finds the camera or sprite and reads its normal colour.
  void Awake() override;
  // A flash cut short by switching off leaves the normal colour behind.
  void OnDisable() override;

 private:
  platform::Routine Flash(platform::Color peak);
  void SetColor(platform::Color color);

  platform::Color flashColor{1, 1, 1, 1};
  float flashAppearTime = 0.05f;
  float flashDisappearTime = 0.2f;
  platform::Color defaultColor;
  platform::RoutineHandle runningFlash;
  platform::Handle<platform::Camera> cameraComponent;
  platform::Handle<platform::SpriteRenderer> spriteRenderer;
};

}  // namespace Game::Press

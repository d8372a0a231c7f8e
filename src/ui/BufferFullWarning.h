#pragma once

#include "core/ISuspendable.h"
#include "platform/AnimationCurve.h"
#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "platform/ui/Image.h"
#include "screens/CameraController.h"
#include "screens/GameScreenController.h"

#include <memory>
#include <string_view>
#include <tuple>

namespace platform {
class DataIssues;
}
namespace Utilities {
class MultipleCoroutine;
}

namespace UI {

// The picture that swings on the second screen while the tubes hold production back because a
// smelter's buffer is full. It shows only while the camera rests on its screen, and hides when
// production resumes, when the camera starts to move and when another screen becomes active.
//
// States: hidden (alpha 0, no swing) -> fading in and swinging -> shown and swinging -> fading
// out and swinging -> hidden. At most one swing loop moves the picture.
class BufferFullWarning : public platform::Component, public Game::ISuspendable {
 public:
  static constexpr std::string_view TypeName = "BufferFullWarning";

  static auto Fields() {
    using platform::Field;
    using platform::FieldUse;
    using C = BufferFullWarning;
    return std::tuple{Field{"warningImage", &C::warningImage, FieldUse::Required},
                      Field{"gameCamera", &C::gameCamera, FieldUse::Required},
                      Field{"activeGameScreen", &C::activeGameScreen, FieldUse::Required},
                      Field{"moveLen", &C::moveLen},
                      Field{"moveTime", &C::moveTime},
                      Field{"appearTime", &C::appearTime},
                      Field{"moveCurve", &C::moveCurve}};
  }
  void Validate(platform::DataIssues& issues) const;

  void SetReferences(platform::ui::Image* image, Game::Camera::CameraController* camera,
                     Game::GameScreen::GameScreenController* screen);
  void SetMotion(float length, float time, float fadeTime);

  void Suspend() override;
  void Resume() override;

  bool IsSuspended() const { return isSuspended; }
  bool IsHidden() const { return isHidden; }
  bool IsSwinging() const;

  BufferFullWarning();
  ~BufferFullWarning() override;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowWarning();
  void HideWarning();
  void StopSwing();
  void OnActiveScreenChange(Game::GameScreen::GameScreenController& screen);

  platform::Handle<platform::ui::Image> warningImage;
  platform::Handle<Game::Camera::CameraController> gameCamera;
  platform::Handle<Game::GameScreen::GameScreenController> activeGameScreen;
  float moveLen = 0.3f;
  float moveTime = 0.5f;
  float appearTime = 0.25f;
  platform::AnimationCurve moveCurve = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);

  platform::Vector3 initialPos;
  platform::Handle<platform::SceneObject> imageTransform;
  std::unique_ptr<Utilities::MultipleCoroutine> moveRoutine;
  bool isSuspended = false;
  bool isHidden = true;
  bool started = false;

  platform::EventToken moveToken, screenToken;
  // The camera whose events were subscribed, so they are left even if the field changes.
  platform::Handle<Game::Camera::CameraController> subscribedCamera;
};

}  // namespace UI

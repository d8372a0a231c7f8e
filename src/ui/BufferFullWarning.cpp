/*
 * Shows or hides one picture in answer to Suspend, Resume and two camera events. All of them end
 * in ShowWarning or HideWarning, which start the fades, and the fades' completions flip isHidden.
 * ShowWarning also builds the swing from the resting place that Start recorded, so Start must run
 * before the picture is first moved. StopSwing ends a running swing, whether for a new show, a
 * finished fade-out or a disabled component.
 */
#include "ui/BufferFullWarning.h"

#include "platform/data/DataIssues.h"
#include "runtime/AlphaAnimatedImage.h"
#include "runtime/ColorAnimation.h"
#include "runtime/MultipleCoroutine.h"
#include "runtime/TransformUtils.h"
#include "screens/CameraController.h"
#include "screens/GameScreenController.h"

namespace UI {

using platform::Vector3;
using Utilities::TransformUtils;
using Utilities::AlphaAnimation::ColorAnimation;

// The constructor and destructor are defined here because the header only forward-declares
// MultipleCoroutine, and the unique_ptr needs the complete type to destroy it.
BufferFullWarning::BufferFullWarning() = default;
BufferFullWarning::~BufferFullWarning() = default;

void BufferFullWarning::Validate(platform::DataIssues& issues) const {
  // Both tests are negated comparisons so that NaN, which fails any ordering test, is reported
  // too.
  if (!(moveTime > 0)) issues.Add("moveTime", "must be more than 0 seconds");
  if (!(appearTime >= 0)) issues.Add("appearTime", "must be 0 or more seconds");
}

void BufferFullWarning::SetReferences(platform::ui::Image* image, Game::Camera::CameraController* camera,
                                      Game::GameScreen::GameScreenController* screen) {
  warningImage = image;
  gameCamera = camera;
  activeGameScreen = screen;
}

void BufferFullWarning::SetMotion(float length, float time, float fadeTime) {
  moveLen = length;
  moveTime = time;
  appearTime = fadeTime;
}

bool BufferFullWarning::IsSwinging() const { return moveRoutine && moveRoutine->IsRunning(); }

void BufferFullWarning::Start() {
  // ShowWarning calls this as well; a second pass could record a position in mid-swing as the
  // resting place.
  if (started) return;
  started = true;
  isHidden = true;
  platform::ui::Image* image = warningImage.Get();
  if (!image) return;
  // The shared fades paint an interface picture only through its adapter.
  if (!image->Object().GetComponent<Utilities::AlphaAnimation::AlphaAnimatedImage>())
    image->Object().AddComponent<Utilities::AlphaAnimation::AlphaAnimatedImage>();
  imageTransform = &image->Object();
  initialPos = image->Object().GetTransform().Position();
  ColorAnimation::AnimateAlpha(*image, 0.0f);
}

void BufferFullWarning::OnEnable() {
  if (Game::Camera::CameraController* camera = gameCamera.Get()) {
    subscribedCamera = camera;
    moveToken = camera->StartMoveCamera.Subscribe([this] { HideWarning(); });
    screenToken = camera->ActiveScreenChange.Subscribe(
        [this](Game::GameScreen::GameScreenController& screen) { OnActiveScreenChange(screen); });
  }
}

void BufferFullWarning::OnDisable() {
  if (Game::Camera::CameraController* camera = subscribedCamera.Get()) {
    camera->StartMoveCamera.Unsubscribe(moveToken);
    camera->ActiveScreenChange.Unsubscribe(screenToken);
  }
  subscribedCamera = nullptr;
  // The loop stops with its host; forget it so the next show starts from a clean state.
  StopSwing();
}

void BufferFullWarning::Suspend() {
  if (isSuspended) return;
  isSuspended = true;
  const Game::Camera::CameraController* camera = gameCamera.Get();
  // Without the middle test, a camera with no current screen and an unset activeGameScreen would
  // compare as two equal nulls. When the camera is still moving nothing is shown yet, but
  // isSuspended is already set for a later ActiveScreenChange.
  if (camera && camera->CurrentGameScreen() && camera->CurrentGameScreen() == activeGameScreen.Get() &&
      !camera->IsMoving())
    ShowWarning();
}

void BufferFullWarning::Resume() {
  if (!isSuspended) return;
  isSuspended = false;
  HideWarning();
}

void BufferFullWarning::OnActiveScreenChange(Game::GameScreen::GameScreenController& screen) {
  if (&screen == activeGameScreen.Get() && isSuspended)
    ShowWarning();
  else
    HideWarning();
}

void BufferFullWarning::ShowWarning() {
  Start();  // a pause announced before the first frame still finds the picture's resting place
  platform::ui::Image* image = warningImage.Get();
  platform::SceneObject* picture = imageTransform.Get();
  if (!image || !picture) return;
  // isHidden turns false only when a fade-in completes. A picture that was fully shown and is now
  // fading out therefore carries on from its present place and alpha instead of jumping back.
  if (isHidden) {
    picture->GetTransform().SetPosition(initialPos);
    ColorAnimation::AnimateAlpha(*image, 0.0f);
  }
  // The fade may outlive this component, so its completion holds a handle and not this.
  const platform::Handle<BufferFullWarning> self(this);
  ColorAnimation::AnimateAlpha<platform::ui::Image>(*image, 1.0f, appearTime, [self](platform::ui::Image*) {
    if (BufferFullWarning* warning = self.Get()) warning->isHidden = false;
  });

  StopSwing();
  if (!IsActiveAndEnabled()) return;  // a swing needs a live host; the next show starts it
  moveRoutine = std::make_unique<Utilities::MultipleCoroutine>(this);
  const platform::Handle<platform::SceneObject> target(picture);
  const Vector3 from = initialPos;
  // With the default moveLen and moveTime, a picture resting at x = 2 gets the destinations 2.3
  // and then 2, with 0.5 seconds for each move.
  const Vector3 to{initialPos.x + moveLen, initialPos.y, initialPos.z};
  for (const Vector3 destination : {to, from}) {
    // Time and curve are captured by copy, so SetMotion affects the next swing and not this one. A
    // picture destroyed meanwhile yields an empty routine.
    moveRoutine->Add([target, destination, time = moveTime, curve = moveCurve] {
      platform::SceneObject* o = target.Get();
      return o ? TransformUtils::MovePositionIEnumerator(*o, destination, time, curve) : platform::Routine();
    });
  }
  moveRoutine->StartCoroutines(true);
}

void BufferFullWarning::HideWarning() {
  platform::ui::Image* image = warningImage.Get();
  if (!image) return;
  const platform::Handle<BufferFullWarning> self(this);
  ColorAnimation::AnimateAlpha<platform::ui::Image>(*image, 0.0f, appearTime, [self](platform::ui::Image*) {
    if (BufferFullWarning* warning = self.Get()) {
      // The swing ends only here, after the fade, so the picture does not freeze while it can
      // still be seen.
      warning->StopSwing();
      warning->isHidden = true;
    }
  });
}

void BufferFullWarning::StopSwing() {
  if (!moveRoutine) return;
  moveRoutine->Dispose();
  moveRoutine.reset();
}

}  // namespace UI

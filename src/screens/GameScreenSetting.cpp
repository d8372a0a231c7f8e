/*
 * Works out a screen's size, taking each side either from the main camera's view or from the
 * stored value.
 */
#include "screens/GameScreenSetting.h"

#include "platform/Log.h"
#include "screens/CameraUtils.h"
#include "screens/GameScreenController.h"

namespace Game::GameScreen {

platform::Vector2 GameScreenSetting::GameScreenSize() const {
  const platform::Camera* camera = Game::Camera::CameraUtils::MainCamera();
  platform::Vector2 view;
  if (camera)
    view = Game::Camera::CameraUtils::Bounds(*camera).Size();
  else if (inheritScreenWidth || inheritScreenHeight)
    platform::Log::Warning("GameScreenSetting: no main camera to inherit the screen size from");
  // The sides are chosen separately: a view 20 wide with an own height of 12 gives 20 by 12.
  return {inheritScreenWidth ? view.x : gameScreenWidth, inheritScreenHeight ? view.y : gameScreenHeight};
}

}  // namespace Game::GameScreen

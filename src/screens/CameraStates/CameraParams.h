#pragma once

#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "runtime/Reference.h"

#include <functional>
#include <vector>

namespace Game::GameScreen {
class GameScreenController;
class TouchArea;
}  // namespace Game::GameScreen

namespace Game::Camera::CameraStates {

// The motion values the states share; they outlive every single state.
struct CameraParams {
  platform::Handle<platform::SceneObject> Camera;
  platform::Handle<GameScreen::TouchArea> TouchArea;
  std::vector<GameScreen::GameScreenController*> ReachableGameScreens;
  Utilities::Reference<float> CameraSpeed{0.0f};  // >= 0
  Utilities::Reference<int> DirectionSign{0};     // +1 or -1
  platform::Vector2 CamPosMinMax;                 // x range of the camera: first and last reachable screen
  std::function<void(GameScreen::GameScreenController&)> ActiveScreenChange;
  std::function<void()> StartMoveCamera;
};

}  // namespace Game::Camera::CameraStates

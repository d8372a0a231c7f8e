#pragma once

#include "platform/Event.h"
#include "screens/CameraStates/CameraParams.h"
#include "screens/CameraStates/CameraStateEnum.h"

namespace Game::Camera {
class CameraSettings;
}

namespace Game::Camera::CameraStates {

// One state of the camera: made on entry, disposed on exit. It asks for the next state through
// SetNewState.
class CameraState {
 public:
  CameraState(CameraParams& cParams, const CameraSettings& cameraSettings)
      : cParams(cParams), cameraSettings(cameraSettings), camera(cParams.Camera) {}
  CameraState(const CameraState&) = delete;
  CameraState& operator=(const CameraState&) = delete;
  virtual ~CameraState() = default;

  platform::Event<CameraStateEnum> SetNewState;

  // Runs once the controller listens to SetNewState, so a move that ends at once is heard.
  virtual void Enter() {}
  // Runs every frame while the state is current.
  virtual void Update() = 0;
  virtual void Dispose() { SetNewState.Clear(); }

 protected:
  void NewState(CameraStateEnum e) { SetNewState.Raise(e); }
  // Moves the camera one frame's step along x, held inside the camera's range.
  void StepCamera();

  CameraParams& cParams;
  const CameraSettings& cameraSettings;
  platform::Handle<platform::SceneObject> camera;
};

}  // namespace Game::Camera::CameraStates

/*
 * Names the states that can be asked for through SetNewState; a finished screen move asks for
 * None.
 */
#pragma once

namespace Game::Camera::CameraStates {

enum class CameraStateEnum { InputMove = 0, InertiaMove = 1, SnapToScreen = 2, None = 3, ForceToScreen = 4 };

}  // namespace Game::Camera::CameraStates

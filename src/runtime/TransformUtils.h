#pragma once

#include "platform/AnimationCurve.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "runtime/Reference.h"

#include <functional>
#include <optional>
#include <vector>

namespace platform {
class SceneObject;
}

namespace Utilities {

// How a routine goes from start to target: straight (normalised for rotations) or along the arc.
enum class LerpType { Linear = 0, Spherical = 1 };

// The kind of change a registered routine makes; two routines on one object clash only when their
// kinds are equal.
enum class CoroutineType { Position = 0, PositionX = 1, PositionY = 2, PositionZ = 3, Rotation = 4, Scale = 5 };

// Moves, turns and scales scene objects smoothly, as routines on the hidden host of
// CoroutineUtils. Every started move is registered with its object and kind, and starting a move
// first stops the one of the same kind already running on that object: the newest order wins,
// while an X move and a Y move of one object run side by side.
//
// Routines step once at start (inside the call) and then once a frame, on game frame time; the
// interpolation parameter is elapsed / time, passed through the curve when there is one.
// Optional inputs: a curve is a std::optional<platform::AnimationCurve> (an AnimationCurve
// converts; nullopt = straight timing), a completion action a Callback (empty = none), a time
// multiplier a std::optional<Reference<float>> whose Value is read every frame (nullopt = 1).
//
// Routines hold their object by handle. The scale routine ends silently, completion action
// skipped, once its object is gone; the others expect callers to stop them before destroying
// the object, and otherwise end quietly the same way. A LerpType out of range fails the routine
// at its first interpolating step with std::out_of_range naming "lerpType"; the scheduler logs it
// and ends the routine.
class TransformUtils {
 public:
  using Callback = std::function<void()>;
  using Curve = std::optional<platform::AnimationCurve>;
  using Multiplier = std::optional<Reference<float>>;

  // One registered routine. A record outlives its routine; only the stop operations remove it.
  struct ActiveRoutine {
    platform::RoutineHandle coroutine;
    platform::Handle<platform::SceneObject> transform;  // a destroyed object matches no live one
    CoroutineType coroutineType = CoroutineType::Position;
  };

  TransformUtils() = delete;

  // The registry of the current engine, in start order.
  static const std::vector<ActiveRoutine>& CurrentActiveRoutines();
  // Stops the first routine registered with this handle under this object; nothing otherwise.
  static void StopCoroutine(platform::SceneObject& object, platform::RoutineHandle handle);
  static void StopAllTransformCoroutines(platform::SceneObject& object);

  // ---- Started and registered. World space unless "Local"; each returns the routine's handle.

  // Lands exactly on target one frame after the timing ran out, even when the curve ends below 1.
  static platform::RoutineHandle MovePosition(platform::SceneObject& object, platform::Vector3 target, float time,
                                              Callback onComplete = {}, Multiplier timeMultiplier = std::nullopt);
  static platform::RoutineHandle MovePosition(platform::SceneObject& object, platform::Vector3 target, float time,
                                              Curve curve, Callback onComplete = {});
  // One coordinate; the other two follow whatever else moves them. No final snap: a curve ending
  // at 0.8 leaves the coordinate 80 % of the way.
  static platform::RoutineHandle MovePositionX(platform::SceneObject& object, float newX, float time,
                                               Callback onComplete = {});
  static platform::RoutineHandle MovePositionX(platform::SceneObject& object, float newX, float time, Curve curve,
                                               Callback onComplete = {});
  static platform::RoutineHandle MovePositionY(platform::SceneObject& object, float newY, float time,
                                               Curve curve = std::nullopt);
  static platform::RoutineHandle MovePositionZ(platform::SceneObject& object, float newZ, float time,
                                               Curve curve = std::nullopt);
  static platform::RoutineHandle MovePositionZ(platform::SceneObject& object, float newZ, float time,
                                               Callback onComplete);
  static platform::RoutineHandle MoveLocalPosition(platform::SceneObject& object, platform::Vector3 target, float time,
                                                   Curve curve = std::nullopt);
  static platform::RoutineHandle MoveLocalPositionX(platform::SceneObject& object, float newX, float time);
  static platform::RoutineHandle MoveLocalPositionY(platform::SceneObject& object, float newY, float time,
                                                    Curve curve = std::nullopt);
  static platform::RoutineHandle MoveLocalPositionZ(platform::SceneObject& object, float newZ, float time);
  static platform::RoutineHandle Rotate(platform::SceneObject& object, platform::Quaternion target, float time);
  static platform::RoutineHandle RotateLocal(platform::SceneObject& object, platform::Quaternion target, float time);
  // Turns `angle` degrees about the world axis through pivot, at an even rate over `time`; a time
  // of 0 or less turns it all at once, an angle of 0 or less not at all.
  static platform::RoutineHandle RotateAround(platform::SceneObject& object, platform::Vector3 pivot,
                                              platform::Vector3 axis, float angle, float time);
  // The local scale, unclamped, so a curve may overshoot. Shrinking with a rising curve (or
  // growing with a falling one) mirrors the curve, so an overshoot stays an overshoot.
  static platform::RoutineHandle MoveScale(platform::SceneObject& object, platform::Vector3 target, float time,
                                           Callback onComplete = {});
  static platform::RoutineHandle MoveScale(platform::SceneObject& object, platform::Vector3 target, float time,
                                           Curve curve, Callback onComplete = {});

  // ---- Unstarted, unregistered: start them through CoroutineUtils or chain them in a routine.

  static platform::Routine MovePositionIEnumerator(platform::SceneObject& object, platform::Vector3 newPosition,
                                                   float time, Curve curve);
  // A time of 0 or less sets the target scale at once, as the position and rotation routines do.
  static platform::Routine LerpScale(platform::SceneObject& object, platform::Vector3 b, float time,
                                     Curve curve = std::nullopt, Callback postExecute = {});
  static platform::Routine LerpRotation(platform::SceneObject& object, bool local, platform::Quaternion newRotation,
                                        float time, LerpType lerpType = LerpType::Linear, Curve curve = std::nullopt,
                                        Multiplier floatMultiplier = std::nullopt);
  // The general routines behind the position moves and the X, Y and Z moves (index 0, 1, 2; any
  // other index ends the routine at once, without its completion action).
  static platform::Routine LerpPosition(platform::SceneObject& object, bool local, platform::Vector3 target, float time,
                                        Multiplier timeMultiplier, LerpType lerpType, Curve curve, Callback onComplete);
  static platform::Routine LerpPositionElement(platform::SceneObject& object, bool local, int index, float newElement,
                                               float time, Multiplier timeMultiplier, LerpType lerpType, Curve curve,
                                               Callback onComplete);

  // ---- Immediate: one component replaced, the other two kept.

  static void SetScaleX(platform::SceneObject& object, float x);
  static void SetScaleY(platform::SceneObject& object, float y);
  static void SetScaleZ(platform::SceneObject& object, float z);
  static void SetPositionX(platform::SceneObject& object, float x);
  static void SetPositionY(platform::SceneObject& object, float y);
  static void SetPositionZ(platform::SceneObject& object, float z);
  static void SetLocalPositionX(platform::SceneObject& object, float x);
  static void SetLocalPositionY(platform::SceneObject& object, float y);
  static void SetLocalPositionZ(platform::SceneObject& object, float z);
};

}  // namespace Utilities

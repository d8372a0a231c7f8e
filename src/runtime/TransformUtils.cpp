/*
 * Animates scene objects with coroutines that write a new position, coordinate, rotation or scale
 * and then wait for the next frame. Public start methods build a routine and pass it, directly or
 * through StartPosition or StartElement, to StartActiveCoroutine, which stops a running routine of
 * the same kind on that object, starts the new one and records it in the engine's registry. Inside
 * the routines, Advance moves the elapsed time on, Progress turns it into a parameter and
 * Interpolate blends the values; the scale and turning routines do their own arithmetic. The Lerp
 * methods and MovePositionIEnumerator return routines that bypass the registry, and the Set
 * methods write at once.
 */
#include "runtime/TransformUtils.h"

#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "runtime/CoroutineUtils.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <utility>

namespace Utilities {
namespace {

using platform::Quaternion;
using platform::SceneObject;
using platform::Vector3;
using ObjectHandle = platform::Handle<SceneObject>;

// Per engine, so a fresh engine (a new test world) starts with an empty registry.
struct TransformRoutineRegistry {
  // Records remain here after their routine has finished; they go when a later start of the same
  // kind or one of the stop methods removes them.
  std::vector<TransformUtils::ActiveRoutine> currentActiveRoutines;
};

// An engine must be current, because the pointer is used unchecked. The reference stays good while
// records come and go, but iterators into the vector do not.
std::vector<TransformUtils::ActiveRoutine>& Registry() {
  return platform::Engine::Current()->State<TransformRoutineRegistry>().currentActiveRoutines;
}

// A handle to a destroyed object does not yield a live address, so its record cannot match the
// object passed in.
bool IsOf(const TransformUtils::ActiveRoutine& record, const SceneObject& object) {
  return record.transform.Get() == &object;
}

const platform::Clock& GameClock() { return platform::Engine::Current()->Time(); }

// Being noreturn lets both Interpolate overloads end with this call in place of a return value.
[[noreturn]] void ThrowBadLerpType(LerpType lerpType) {
  throw std::out_of_range("lerpType: " + std::to_string(static_cast<int>(lerpType)) + " is not a LerpType");
}

float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3 Cross(Vector3 a, Vector3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// Turns the direction from a towards b and moves the length between theirs, so points on a
// circle about the origin stay on it.
Vector3 SlerpVectors(Vector3 a, Vector3 b, float s) {
  // Below this length a vector has no usable direction, and dividing by its length would blow up
  // rounding errors.
  constexpr float kTiny = 1e-6f;
  const float lengthA = a.Length(), lengthB = b.Length();
  if (lengthA < kTiny || lengthB < kTiny) return Vector3::Lerp(a, b, s);
  const Vector3 fromDir = a / lengthA, toDir = b / lengthB;
  // Rounding can push the dot product of two unit vectors just past 1 or -1, where acos gives NaN;
  // the clamp prevents that.
  const float angle = std::acos(std::clamp(Dot(fromDir, toDir), -1.0f, 1.0f));
  // Nearly equal directions give a cross product too short to serve as an axis, and the straight
  // path is practically the same as the arc.
  if (angle < 1e-5f) return Vector3::Lerp(a, b, s);
  Vector3 axis = Cross(fromDir, toDir);
  if (axis.Length() < kTiny) {  // opposite directions: any axis at right angles will do
    // The x axis fails as a helper when fromDir itself lies along it: (1,0,0) crossed with (1,0,0)
    // is zero. The y axis then gives (0,0,1).
    axis = Cross(fromDir, {1, 0, 0});
    if (axis.Length() < kTiny) axis = Cross(fromDir, {0, 1, 0});
  }
  // AngleAxis takes degrees while acos gives radians. For a = (2,0,0), b = (0,4,0) and s = 0.5 the
  // angle is 90 degrees, so the direction turns by 45 and the length becomes 2 + (4 - 2) * 0.5 =
  // 3.
  const float degrees = angle * s * (180.0f / std::numbers::pi_v<float>);
  return (Quaternion::AngleAxis(degrees, axis) * fromDir) * (lengthA + (lengthB - lengthA) * s);
}

// Normalised linear interpolation along the shorter way round.
Quaternion NlerpRotations(Quaternion a, Quaternion b, float s) {
  // A quaternion and its negation describe the same rotation. A negative dot product means b is
  // the far one of the two, so negating it makes the blend take the shorter way.
  if (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0) b = {-b.x, -b.y, -b.z, -b.w};
  const Quaternion r{a.x + (b.x - a.x) * s, a.y + (b.y - a.y) * s, a.z + (b.z - a.z) * s, a.w + (b.w - a.w) * s};
  const float n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
  // The blend of two unit quaternions is shorter than 1 and must be scaled back to be a rotation.
  // A zero length cannot be divided by, so the target is returned instead.
  return n > 0 ? Quaternion{r.x / n, r.y / n, r.z / n, r.w / n} : b;
}

Vector3 Interpolate(Vector3 from, Vector3 to, float s, LerpType lerpType) {
  // A curve value outside 0 to 1 is cut off here, so position and rotation moves cannot overshoot:
  // 1.1 counts as 1. The scale routine does not pass through this function and keeps such values.
  s = std::clamp(s, 0.0f, 1.0f);
  switch (lerpType) {
    case LerpType::Linear:
      return Vector3::Lerp(from, to, s);
    case LerpType::Spherical:
      return SlerpVectors(from, to, s);
  }
  // Reached when lerpType holds a number that is neither enumerator, for example after a cast from
  // an integer.
  ThrowBadLerpType(lerpType);
}

Quaternion Interpolate(Quaternion from, Quaternion to, float s, LerpType lerpType) {
  s = std::clamp(s, 0.0f, 1.0f);
  switch (lerpType) {
    case LerpType::Linear:
      return NlerpRotations(from, to, s);
    case LerpType::Spherical:
      return Quaternion::Slerp(from, to, s);
  }
  ThrowBadLerpType(lerpType);
}

// Callers must have ruled out a time of 0 or less before dividing here. With t = 0.5 and time = 2
// the plain share is 0.25; a curve is evaluated at that point, and its result may lie outside 0 to
// 1.
float Progress(float t, float time, const TransformUtils::Curve& curve) {
  const float s = t / time;
  return curve ? curve->Evaluate(s) : s;
}

// Capping at time makes the last step land on a share of exactly 1 and ends the caller's loop: t =
// 0.95 plus a frame of 0.1 gives 1, not 1.05, when time is 1. The multiplier is read again on each
// call, so a change takes effect in the middle of a move; a value of 0 holds it still.
float Advance(float t, float time, const platform::Clock& clock, const TransformUtils::Multiplier& multiplier) {
  return std::min(time, t + clock.DeltaTime() * (multiplier ? multiplier->Value() : 1.0f));
}

// The flag must be the same for reading and writing within one move, or a value from one space
// would be written into the other.
Vector3 GetPosition(const SceneObject& object, bool local) {
  return local ? object.GetTransform().LocalPosition() : object.GetTransform().Position();
}
void SetPosition(SceneObject& object, bool local, Vector3 position) {
  if (local)
    object.GetTransform().SetLocalPosition(position);
  else
    object.GetTransform().SetPosition(position);
}
Quaternion GetRotation(const SceneObject& object, bool local) {
  return local ? object.GetTransform().LocalRotation() : object.GetTransform().Rotation();
}
void SetRotation(SceneObject& object, bool local, Quaternion rotation) {
  if (local)
    object.GetTransform().SetLocalRotation(rotation);
  else
    object.GetTransform().SetRotation(rotation);
}

// Any index other than 0 and 1 means z, so a range check has to happen in the callers. The
// returned reference points into v and lives no longer than it.
float& Element(Vector3& v, int index) { return index == 0 ? v.x : index == 1 ? v.y : v.z; }
// Works on its own copy of v, so the caller's vector stays as it was.
Vector3 WithElement(Vector3 v, int index, float value) {
  Element(v, index) = value;
  return v;
}

// ---- The routines. Parameters are copied into the coroutine frame; the object is re-checked
// before every write because it may be destroyed between frames.

platform::Routine PositionRoutine(ObjectHandle target, bool local, Vector3 newPosition, float time,
                                  TransformUtils::Multiplier multiplier, LerpType lerpType, TransformUtils::Curve curve,
                                  TransformUtils::Callback onComplete) {
  SceneObject* object = target.Get();
  if (!object) co_return;
  // Written as a negation so that a NaN time is caught as well as 0 and negative ones. Without
  // this the loop would be skipped or the share would be divided by a useless time.
  if (!(time > 0)) {
    SetPosition(*object, local, newPosition);
    if (onComplete) onComplete();
    co_return;
  }
  const platform::Clock& clock = GameClock();
  // Read once, when the routine first runs. Later steps work from this value and write the whole
  // position, so changes made to it by others during the move are overwritten.
  const Vector3 start = GetPosition(*object, local);
  float t = 0;
  while (t < time) {
    t = Advance(t, time, clock, multiplier);
    const Vector3 position = Interpolate(start, newPosition, Progress(t, time, curve), lerpType);
    if (!(object = target.Get())) co_return;
    SetPosition(*object, local, position);
    co_await platform::NextFrame{};
  }
  if (!(object = target.Get())) co_return;
  // The curve need not end at 1: the move still ends on the target.
  SetPosition(*object, local, newPosition);
  // The action comes last, after the final write, so it sees the object already on its target. It
  // is skipped if the object went away first.
  if (onComplete) onComplete();
}

platform::Routine ElementRoutine(ObjectHandle target, bool local, int index, float newElement, float time,
                                 TransformUtils::Multiplier multiplier, LerpType lerpType, TransformUtils::Curve curve,
                                 TransformUtils::Callback onComplete) {
  // Has to come before the first use of Element, which would take a wrong index for z.
  if (index < 0 || index > 2) co_return;
  SceneObject* object = target.Get();
  if (!object) co_return;
  if (!(time > 0)) {
    SetPosition(*object, local, WithElement(GetPosition(*object, local), index, newElement));
    if (onComplete) onComplete();
    co_return;
  }
  const platform::Clock& clock = GameClock();
  Vector3 current = GetPosition(*object, local);
  // Just this one coordinate is remembered from the start; the other two are left to whoever moves
  // them.
  const float start = Element(current, index);
  float t = 0;
  while (t < time) {
    t = Advance(t, time, clock, multiplier);
    if (!(object = target.Get())) co_return;
    // The other coordinates are read afresh, so moves of other kinds are not undone.
    current = GetPosition(*object, local);
    // Both ends share the current values of the other coordinates, so a linear blend changes the
    // chosen one alone. With current = (3,7,1), index 0, start 0, target 10 and a share of 0.25
    // the result is (2.5,7,1).
    const Vector3 from = WithElement(current, index, start);
    const Vector3 to = WithElement(current, index, newElement);
    SetPosition(*object, local, Interpolate(from, to, Progress(t, time, curve), lerpType));
    co_await platform::NextFrame{};
  }
  // Nothing is written after the loop, so the coordinate keeps what the last step gave it; the
  // check serves to skip the action for an object that is gone.
  if (!target.Get()) co_return;
  if (onComplete) onComplete();
}

platform::Routine RotationRoutine(ObjectHandle target, bool local, Quaternion newRotation, float time,
                                  LerpType lerpType, TransformUtils::Curve curve,
                                  TransformUtils::Multiplier multiplier) {
  SceneObject* object = target.Get();
  if (!object) co_return;
  if (!(time > 0)) {
    SetRotation(*object, local, newRotation);
    co_return;
  }
  const platform::Clock& clock = GameClock();
  // The turn is always blended from this first rotation rather than from the last frame's, so
  // rounding errors do not build up over the frames.
  const Quaternion start = GetRotation(*object, local);
  float t = 0;
  while (t < time) {
    t = Advance(t, time, clock, multiplier);
    const Quaternion rotation = Interpolate(start, newRotation, Progress(t, time, curve), lerpType);
    if (!(object = target.Get())) co_return;
    SetRotation(*object, local, rotation);
    co_await platform::NextFrame{};
  }
  // The final write puts the object on the target even when the curve ends short of 1.
  if ((object = target.Get())) SetRotation(*object, local, newRotation);
}

// A curve drawn for growing (first key below last) is mirrored for shrinking, and the other way
// round, so its overshoot points past the target either way.
bool IsMirrored(const platform::AnimationCurve& curve, Vector3 a, Vector3 b) {
  const auto keys = curve.Keys();
  // Front and back may not be called on an empty list. Equal first and last values also give
  // false, since neither comparison below can hold.
  if (keys.empty()) return false;
  const float first = keys.front().value, last = keys.back().value;
  // Growing or shrinking is judged by the length of the whole scale vector. Going from (2,2,2) to
  // (1,1,1) with keys running from 0 to 1 is a shrink on a rising curve, so it is mirrored.
  return (first > last && a.Length() < b.Length()) || (first < last && a.Length() > b.Length());
}

platform::Routine ScaleRoutine(ObjectHandle target, Vector3 b, float time, TransformUtils::Curve curve,
                               TransformUtils::Callback postExecute) {
  SceneObject* object = target.Get();
  if (!object) co_return;
  if (!(time > 0)) {
    object->GetTransform().SetLocalScale(b);
    if (postExecute) postExecute();
    co_return;
  }
  const platform::Clock& clock = GameClock();
  const Vector3 a = object->GetTransform().LocalScale();
  // Settled once from the starting scale. Deciding anew on each frame could switch the curve's
  // direction halfway through.
  const bool mirrored = curve && IsMirrored(*curve, a, b);
  float t = 0;
  while (t < time) {
    t = std::min(time, t + clock.DeltaTime());
    const float u = t / time;
    // The mirrored form reads the curve from its far end: if it is worth 0.7 at 0.8, then u = 0.2
    // gives 1 - 0.7 = 0.3. The result is not clamped, so a curve value of 1.1 carries the scale
    // past b by a tenth of the distance.
    const float s = !curve ? u : mirrored ? 1 - curve->Evaluate(1 - u) : curve->Evaluate(u);
    if (!(object = target.Get())) co_return;
    object->GetTransform().SetLocalScale(a + (b - a) * s);
    co_await platform::NextFrame{};
  }
  if (!target.Get()) co_return;
  if (postExecute) postExecute();
}

// Turns the offset from the pivot and then the object's own orientation, so the object keeps the
// same side towards the pivot. With the pivot at (1,0,0), a position of (3,0,0) and 180 degrees
// about z, the offset (2,0,0) becomes (-2,0,0) and the object lands on (-1,0,0).
void TurnAbout(SceneObject& object, Vector3 pivot, Vector3 axis, float degrees) {
  const Quaternion turn = Quaternion::AngleAxis(degrees, axis);
  platform::Transform& transform = object.GetTransform();
  transform.SetPosition(pivot + turn * (transform.Position() - pivot));
  transform.SetRotation(turn * transform.Rotation());
}

platform::Routine TurningRoutine(ObjectHandle target, Vector3 pivot, Vector3 axis, float angle, float time) {
  // The first test also catches NaN. An infinite angle has to be refused because the loop below
  // counts up to it.
  if (!(angle > 0) || !std::isfinite(angle)) co_return;
  // A non-positive time would give a backwards rate that never reaches the angle: turn at once.
  if (!(time > 0)) {
    if (SceneObject* object = target.Get()) TurnAbout(*object, pivot, axis, angle);
    co_return;
  }
  const platform::Clock& clock = GameClock();
  // In degrees per second: 90 degrees over 2 seconds is 45, so a frame of 0.1 seconds turns 4.5
  // degrees.
  const float rate = angle / time;
  float turned = 0;
  while (turned < angle) {
    SceneObject* object = target.Get();
    if (!object) co_return;
    // Turning by differences of the clamped total makes the whole turn come to exactly `angle`.
    const float next = std::min(angle, turned + rate * clock.DeltaTime());
    // Each step turns the object from where it is now, so movement from elsewhere is carried along
    // instead of being overwritten. If 88 of 90 degrees are done and the frame would add 4.5, next
    // is 90 and the step is 2.
    TurnAbout(*object, pivot, axis, next - turned);
    turned = next;
    co_await platform::NextFrame{};
  }
}

// ---- Registry

void StopActiveCoroutines(SceneObject& object, CoroutineType kind) {
  auto& routines = Registry();
  // Records of destroyed objects can never match again; dropping them keeps the list bounded.
  std::erase_if(routines, [](const TransformUtils::ActiveRoutine& r) { return !r.coroutine || !r.transform; });
  // Stopping runs the routine's destructors, which may reach the registry: search afresh each time.
  for (;;) {
    const auto it = std::find_if(routines.begin(), routines.end(), [&](const TransformUtils::ActiveRoutine& r) {
      return r.coroutineType == kind && IsOf(r, object);
    });
    if (it == routines.end()) break;
    // The handle is copied out because erasing invalidates the iterator. The record goes before
    // the stop, so code run by the stop no longer finds it, and the search cannot pick it twice.
    const platform::RoutineHandle handle = it->coroutine;
    routines.erase(it);
    CoroutineUtils::StopCoroutine(handle);
  }
}

// The old routine is stopped before the new one takes its first step, which happens inside
// StartCoroutine. That way the new move reads its start from where the old one left the object,
// and the two never write in turn. The record follows once there is a handle to store.
platform::RoutineHandle StartActiveCoroutine(SceneObject& object, platform::Routine routine, CoroutineType kind) {
  StopActiveCoroutines(object, kind);
  const platform::RoutineHandle handle = CoroutineUtils::StartCoroutine(std::move(routine));
  Registry().push_back({handle, ObjectHandle(&object), kind});
  return handle;
}

platform::RoutineHandle StartPosition(SceneObject& object, bool local, Vector3 target, float time,
                                      TransformUtils::Multiplier multiplier, TransformUtils::Curve curve,
                                      TransformUtils::Callback onComplete) {
  // World and local moves share the Position kind, so one replaces the other. Single-coordinate
  // moves have kinds of their own and are not stopped by this.
  return StartActiveCoroutine(object,
                              PositionRoutine(&object, local, target, time, std::move(multiplier), LerpType::Linear,
                                              std::move(curve), std::move(onComplete)),
                              CoroutineType::Position);
}

// The index must be 0, 1 or 2: it selects from kinds before the routine's own range check could
// act. World and local moves of one coordinate share a kind and replace each other.
platform::RoutineHandle StartElement(SceneObject& object, bool local, int index, float newElement, float time,
                                     TransformUtils::Curve curve, TransformUtils::Callback onComplete) {
  static constexpr CoroutineType kinds[] = {CoroutineType::PositionX, CoroutineType::PositionY,
                                            CoroutineType::PositionZ};
  return StartActiveCoroutine(object,
                              ElementRoutine(&object, local, index, newElement, time, std::nullopt, LerpType::Linear,
                                             std::move(curve), std::move(onComplete)),
                              kinds[index]);
}

}  // namespace

const std::vector<TransformUtils::ActiveRoutine>& TransformUtils::CurrentActiveRoutines() { return Registry(); }

// Handle and object must both match, so a handle paired with the wrong object leaves the routine
// running.
void TransformUtils::StopCoroutine(SceneObject& object, platform::RoutineHandle handle) {
  auto& routines = Registry();
  const auto it = std::find_if(routines.begin(), routines.end(),
                               [&](const ActiveRoutine& r) { return r.coroutine == handle && IsOf(r, object); });
  if (it == routines.end()) return;
  routines.erase(it);
  CoroutineUtils::StopCoroutine(handle);
}

// Takes the object's records of whatever kind, one at a time. As in StopActiveCoroutines, the
// record is erased before the stop and the search begins again, because stopping may change the
// registry.
void TransformUtils::StopAllTransformCoroutines(SceneObject& object) {
  auto& routines = Registry();
  for (;;) {
    const auto it =
        std::find_if(routines.begin(), routines.end(), [&](const ActiveRoutine& r) { return IsOf(r, object); });
    if (it == routines.end()) break;
    const platform::RoutineHandle handle = it->coroutine;
    routines.erase(it);
    // A record with an empty handle has nothing to stop and is just dropped.
    if (handle) CoroutineUtils::StopCoroutine(handle);
  }
}

// ---- Started and registered

platform::RoutineHandle TransformUtils::MovePosition(SceneObject& object, Vector3 target, float time,
                                                     Callback onComplete, Multiplier timeMultiplier) {
  // This overload takes a time multiplier and no curve; the next one takes a curve and no
  // multiplier. LerpPosition accepts both, but its routine is not registered.
  return StartPosition(object, false, target, time, std::move(timeMultiplier), std::nullopt, std::move(onComplete));
}

platform::RoutineHandle TransformUtils::MovePosition(SceneObject& object, Vector3 target, float time, Curve curve,
                                                     Callback onComplete) {
  return StartPosition(object, false, target, time, std::nullopt, std::move(curve), std::move(onComplete));
}

platform::RoutineHandle TransformUtils::MovePositionX(SceneObject& object, float newX, float time,
                                                      Callback onComplete) {
  return StartElement(object, false, 0, newX, time, std::nullopt, std::move(onComplete));
}

platform::RoutineHandle TransformUtils::MovePositionX(SceneObject& object, float newX, float time, Curve curve,
                                                      Callback onComplete) {
  return StartElement(object, false, 0, newX, time, std::move(curve), std::move(onComplete));
}

platform::RoutineHandle TransformUtils::MovePositionY(SceneObject& object, float newY, float time, Curve curve) {
  return StartElement(object, false, 1, newY, time, std::move(curve), {});
}

platform::RoutineHandle TransformUtils::MovePositionZ(SceneObject& object, float newZ, float time, Curve curve) {
  return StartElement(object, false, 2, newZ, time, std::move(curve), {});
}

platform::RoutineHandle TransformUtils::MovePositionZ(SceneObject& object, float newZ, float time,
                                                      Callback onComplete) {
  return StartElement(object, false, 2, newZ, time, std::nullopt, std::move(onComplete));
}

platform::RoutineHandle TransformUtils::MoveLocalPosition(SceneObject& object, Vector3 target, float time,
                                                          Curve curve) {
  return StartPosition(object, true, target, time, std::nullopt, std::move(curve), {});
}

platform::RoutineHandle TransformUtils::MoveLocalPositionX(SceneObject& object, float newX, float time) {
  return StartElement(object, true, 0, newX, time, std::nullopt, {});
}

platform::RoutineHandle TransformUtils::MoveLocalPositionY(SceneObject& object, float newY, float time, Curve curve) {
  return StartElement(object, true, 1, newY, time, std::move(curve), {});
}

platform::RoutineHandle TransformUtils::MoveLocalPositionZ(SceneObject& object, float newZ, float time) {
  return StartElement(object, true, 2, newZ, time, std::nullopt, {});
}

// Takes the defaults of LerpRotation: the normalised linear blend, no curve and no multiplier.
platform::RoutineHandle TransformUtils::Rotate(SceneObject& object, Quaternion target, float time) {
  return StartActiveCoroutine(object, LerpRotation(object, false, target, time), CoroutineType::Rotation);
}

platform::RoutineHandle TransformUtils::RotateLocal(SceneObject& object, Quaternion target, float time) {
  return StartActiveCoroutine(object, LerpRotation(object, true, target, time), CoroutineType::Rotation);
}

// Registered as Rotation although it moves the object too. It therefore replaces a running Rotate
// or RotateLocal but not a position move, which would keep writing its own positions over the ones
// set here.
platform::RoutineHandle TransformUtils::RotateAround(SceneObject& object, Vector3 pivot, Vector3 axis, float angle,
                                                     float time) {
  return StartActiveCoroutine(object, TurningRoutine(&object, pivot, axis, angle, time), CoroutineType::Rotation);
}

platform::RoutineHandle TransformUtils::MoveScale(SceneObject& object, Vector3 target, float time,
                                                  Callback onComplete) {
  return StartActiveCoroutine(object, LerpScale(object, target, time, std::nullopt, std::move(onComplete)),
                              CoroutineType::Scale);
}

platform::RoutineHandle TransformUtils::MoveScale(SceneObject& object, Vector3 target, float time, Curve curve,
                                                  Callback onComplete) {
  return StartActiveCoroutine(object, LerpScale(object, target, time, std::move(curve), std::move(onComplete)),
                              CoroutineType::Scale);
}

// ---- Unstarted

platform::Routine TransformUtils::MovePositionIEnumerator(SceneObject& object, Vector3 newPosition, float time,
                                                          Curve curve) {
  // Unlike MovePosition, this neither stops a running position move nor gets stopped by a later
  // one; the caller has to keep the two apart.
  return PositionRoutine(&object, false, newPosition, time, std::nullopt, LerpType::Linear, std::move(curve), {});
}

platform::Routine TransformUtils::LerpScale(SceneObject& object, Vector3 b, float time, Curve curve,
                                            Callback postExecute) {
  // Handing over the address makes the routine hold a handle, so the object may be destroyed
  // before the routine is started; it then ends on its first check.
  return ScaleRoutine(&object, b, time, std::move(curve), std::move(postExecute));
}

platform::Routine TransformUtils::LerpRotation(SceneObject& object, bool local, Quaternion newRotation, float time,
                                               LerpType lerpType, Curve curve, Multiplier floatMultiplier) {
  return RotationRoutine(&object, local, newRotation, time, lerpType, std::move(curve), std::move(floatMultiplier));
}

platform::Routine TransformUtils::LerpPosition(SceneObject& object, bool local, Vector3 target, float time,
                                               Multiplier timeMultiplier, LerpType lerpType, Curve curve,
                                               Callback onComplete) {
  return PositionRoutine(&object, local, target, time, std::move(timeMultiplier), lerpType, std::move(curve),
                         std::move(onComplete));
}

platform::Routine TransformUtils::LerpPositionElement(SceneObject& object, bool local, int index, float newElement,
                                                      float time, Multiplier timeMultiplier, LerpType lerpType,
                                                      Curve curve, Callback onComplete) {
  return ElementRoutine(&object, local, index, newElement, time, std::move(timeMultiplier), lerpType, std::move(curve),
                        std::move(onComplete));
}

// ---- Immediate

void TransformUtils::SetScaleX(SceneObject& object, float x) {
  // A running scale routine writes all three components from its own start and target, so it
  // replaces this value on its next step.
  platform::Transform& t = object.GetTransform();
  t.SetLocalScale(WithElement(t.LocalScale(), 0, x));
}
void TransformUtils::SetScaleY(SceneObject& object, float y) {
  platform::Transform& t = object.GetTransform();
  t.SetLocalScale(WithElement(t.LocalScale(), 1, y));
}
void TransformUtils::SetScaleZ(SceneObject& object, float z) {
  platform::Transform& t = object.GetTransform();
  t.SetLocalScale(WithElement(t.LocalScale(), 2, z));
}
// Lasts beside a running move of another single coordinate, which reads x afresh on each step, but
// a move of the whole position overwrites it on its next step.
void TransformUtils::SetPositionX(SceneObject& object, float x) {
  SetPosition(object, false, WithElement(GetPosition(object, false), 0, x));
}
void TransformUtils::SetPositionY(SceneObject& object, float y) {
  SetPosition(object, false, WithElement(GetPosition(object, false), 1, y));
}
void TransformUtils::SetPositionZ(SceneObject& object, float z) {
  SetPosition(object, false, WithElement(GetPosition(object, false), 2, z));
}
// Replaces x as measured in the object's local space, so the other two local coordinates are kept,
// which need not hold for the world ones under a turned parent.
void TransformUtils::SetLocalPositionX(SceneObject& object, float x) {
  SetPosition(object, true, WithElement(GetPosition(object, true), 0, x));
}
void TransformUtils::SetLocalPositionY(SceneObject& object, float y) {
  SetPosition(object, true, WithElement(GetPosition(object, true), 1, y));
}
void TransformUtils::SetLocalPositionZ(SceneObject& object, float z) {
  SetPosition(object, true, WithElement(GetPosition(object, true), 2, z));
}

}  // namespace Utilities

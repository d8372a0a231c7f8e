#pragma once

#include "platform/Routine.h"
#include "runtime/Reference.h"

#include <functional>

namespace platform {
class Component;
}

namespace Utilities {

class CoroutineHandler;

// Starts and stops routines on the hidden host, and builds the ready-made routines every timed
// behaviour of the game is written with. Each factory returns a routine that has not started;
// the caller starts it on a host of its choice (its own component, or StartCoroutine below).
//
// Waits default to NextFrame{}, the "no wait" of the scheduler: resume at the next frame.
// Arguments are copied into the routine, so callers may pass temporaries; a WaitCondition is the
// exception and must outlive the routine that waits on it.
class CoroutineUtils {
 public:
  using Callback = std::function<void()>;
  using Predicate = std::function<bool()>;

  CoroutineUtils() = delete;

  // The hidden host of this engine: the cached one while it lives, else one already in the
  // scene, else a new object made for it.
  static Utilities::CoroutineHandler& CoroutineHandler();
  static platform::RoutineHandle StartCoroutine(platform::Routine routine);
  static void StopCoroutine(platform::RoutineHandle handle);
  // Stops *handle on host if it is set, and clears the caller's variable.
  static void StopCoroutineIfRunning(platform::Component& host, platform::RoutineHandle* handle);
  // Stops handle on host if it is set; the caller's copy stays as it was.
  static void StopCoroutineIfRunning(platform::Component& host, platform::RoutineHandle handle);

  // Waits `time` seconds when it is positive, then runs postExecute (optional). With time <= 0
  // the callback runs in the first step, that is during the start call.
  static platform::Routine Delay(float time, Callback postExecute);
  // Counts frame time scaled by multiplier, read anew every frame, up to `time`; postExecute runs
  // on the frame after the count got there. A multiplier of 0 holds it.
  static platform::Routine Delay(float time, Reference<float> multiplier, Callback postExecute);
  // A plain pause of `time` seconds, as a step of a sequence; any time waits at least a frame.
  static platform::Routine Delay(float time);
  // Waits once, then runs postExecute (optional).
  static platform::Routine Delay(platform::WaitInstruction wait, Callback postExecute);

  // Ramps a.Value() from its value at the first step to b over `time` seconds, one write per
  // frame, b exactly at the last; with time <= 0 it writes nothing.
  static platform::Routine LerpFloat(Reference<float> a, float b, float time);
  // The same ramp from a to b, each value handed to the callback instead of stored.
  static platform::Routine LerpFloat(float a, float b, float time, std::function<void(float)> predicate);

  // Runs execute at once and then after every wait, until stopped.
  static platform::Routine LoopExecute(Callback execute, platform::WaitInstruction wait = platform::NextFrame{});
  // Asks stopFunc before every run, the first included: while it answers false, runs execute and
  // waits; once it answers true, runs postExecute (optional) and ends.
  static platform::Routine LoopExecute(Callback execute, platform::WaitInstruction wait, Predicate stopFunc,
                                       Callback postExecute = {});

  // Waits once, then runs executeAction: never during the start call.
  static platform::Routine ExecuteAfter(Callback executeAction, platform::WaitInstruction wait = platform::NextFrame{});
  // Sleeps while the condition keeps waiting (asked once a frame), then runs executeAction.
  static platform::Routine ExecuteAfter(Callback executeAction, const platform::WaitCondition& condition);
};

}  // namespace Utilities

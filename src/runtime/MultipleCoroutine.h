#pragma once

#include "platform/Handle.h"
#include "platform/Routine.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace platform {
class Component;
}

namespace Utilities {

// Routines run strictly one after another, each made by its factory only when its turn comes (so
// a step can start from the state the step before it left), optionally repeated for ever. It is
// itself a wait condition that holds while the sequence runs:
//
//   MultipleCoroutine sequence{this};
//   sequence.Add([this] { return Grow(button); });
//   sequence.Add([] { return CoroutineUtils::Delay(0.2f); });
//   sequence.StartCoroutines();
//   ... co_await sequence;  // elsewhere: resumes once it has ended
//
// Its routines point back at it, so it stays where it was made (no copy, no move), and
// destroying it stops them.
class MultipleCoroutine final : public platform::WaitCondition {
 public:
  // Makes the routine of one step; an empty Routine skips the step without a wait.
  using Factory = std::function<platform::Routine()>;

  // Routines run on host, or on the hidden host of CoroutineUtils when it is null.
  explicit MultipleCoroutine(platform::Component* host = nullptr);
  ~MultipleCoroutine() override;
  MultipleCoroutine(const MultipleCoroutine&) = delete;
  MultipleCoroutine& operator=(const MultipleCoroutine&) = delete;

  // Appends a step; the factory is not called here.
  void Add(Factory factory);
  auto begin() const { return ienimeratorFunc.begin(); }
  auto end() const { return ienimeratorFunc.end(); }

  // Runs the steps once (or, with loop, again and again until Dispose). Starting while running
  // starts a second run beside the first.
  void StartCoroutines(bool loop = false);
  // Ends the sequence: IsRunning turns false and every routine it started stops. Its steps stay,
  // and it can be started again.
  void Dispose();

  // True from StartCoroutines (or SetIsRunning(true)) until the sequence ends or is disposed.
  bool IsRunning() const { return isRunning; }
  void SetIsRunning(bool value) { isRunning = value; }
  bool KeepWaiting() const override { return isRunning; }

 private:
  // Lives in each driver: a driver stopped from outside (its host deactivated) has ended the
  // sequence too, unless Dispose already did so and maybe restarted it.
  struct DriverGuard {
    MultipleCoroutine& owner;
    std::uint64_t disposals;
    bool finished = false;
    ~DriverGuard();
  };

  void StopAllCoroutines();
  platform::Routine ChainExecute();
  platform::Routine LoopExecute();

  bool isRunning = false;
  const platform::Handle<platform::Component> host;
  std::vector<platform::RoutineHandle> currentActiveRoutines;
  std::deque<Factory> ienimeratorFunc;  // a deque, so a step may Add to its own sequence safely
  bool infiniteLoop = false;
  std::uint64_t disposals = 0;  // lets drivers see that Dispose ran while they were mid-step
};

}  // namespace Utilities

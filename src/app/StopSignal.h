#pragma once

namespace app {

// While alive, SIGINT, SIGTERM and SIGHUP ask the run to stop instead of killing the process, so the
// store is committed and the summary printed. A second signal acts as usual (ends the process),
// in case the stop itself hangs.
class StopSignal {
 public:
  StopSignal();
  ~StopSignal();
  StopSignal(const StopSignal&) = delete;
  StopSignal& operator=(const StopSignal&) = delete;

  static bool Requested();
  // The signal that asked, 0 if none.
  static int Signal();
};

}  // namespace app

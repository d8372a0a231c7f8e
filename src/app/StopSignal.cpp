#include "app/StopSignal.h"

#include <csignal>

namespace app {
namespace {

volatile std::sig_atomic_t requested = 0;
struct sigaction previousInt {};
struct sigaction previousTerm {};
struct sigaction previousHup {};

void OnStopSignal(int signal) { requested = signal; }

}  // namespace

StopSignal::StopSignal() {
  requested = 0;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &action, &previousInt);
  sigaction(SIGTERM, &action, &previousTerm);
  // A closed terminal: the player is gone, but the game still owes its final save.
  sigaction(SIGHUP, &action, &previousHup);
}

StopSignal::~StopSignal() {
  sigaction(SIGINT, &previousInt, nullptr);
  sigaction(SIGTERM, &previousTerm, nullptr);
  sigaction(SIGHUP, &previousHup, nullptr);
}

bool StopSignal::Requested() { return requested != 0; }
int StopSignal::Signal() { return requested; }

}  // namespace app

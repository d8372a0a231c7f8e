#include "app/StopSignal.h"

#include <csignal>

namespace app {
namespace {

volatile std::sig_atomic_t requested = 0;
struct sigaction previousInt {};
struct sigaction previousTerm {};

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
}

StopSignal::~StopSignal() {
  sigaction(SIGINT, &previousInt, nullptr);
  sigaction(SIGTERM, &previousTerm, nullptr);
}

bool StopSignal::Requested() { return requested != 0; }
int StopSignal::Signal() { return requested; }

}  // namespace app

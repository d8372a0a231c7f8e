#include "platform/host/Host.h"

#include "platform/host/BreakHost.h"

#include <utility>

namespace platform {

Host::~Host() {
  if (engine) engine->RemoveService(*this);
}

Host& Host::Of(Engine& engine) {
  Host& host = engine.State<Host>();
  if (!host.engine) {
    host.engine = &engine;
    engine.AddService(host);
  }
  return host;
}

void Host::SetBackend(std::unique_ptr<HostBackend> next) {
  backend = std::move(next);
  started = false;
  startError.clear();
}

bool Host::Present() {
  if (!started) {
    started = true;
    if (backend && !backend->Start(startError)) backend.reset();
  }
  return backend != nullptr;
}

void Host::Invoke(std::string_view message) {
  if (!Present()) return;
  ++messagesSent;
  backend->Invoke(message);
}

BreakHost* Host::Break() const { return dynamic_cast<BreakHost*>(backend.get()); }

void Host::Pump() {
  // A back end the game never asked for stays unstarted: an external program is not run for nothing.
  if (!started || !backend) return;
  arrived.clear();  // keeps its capacity: a frame with nothing new costs no heap
  backend->Poll(arrived);
  // By index: a handler may send a message, which never touches this list, but keep it cheap.
  for (std::size_t i = 0; i < arrived.size(); ++i) Called.Raise(arrived[i]);
}

}  // namespace platform

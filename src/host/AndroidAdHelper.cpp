/*
 * Routes host calls to the relay's events by method name. Awake claims the engine's one relay slot
 * and subscribes to the host's Called event; each call then passes through OnHostCall to EventOf,
 * which searches a table of member pointers, and the event found is raised with the call's
 * argument. A method that matches no entry is dropped without a message.
 */
#include "host/AndroidAdHelper.h"

#include "platform/Engine.h"
#include "platform/Handle.h"
#include "platform/SceneObject.h"
#include "platform/host/Host.h"

#include <array>
#include <utility>

namespace Game::Advertisement {
namespace {

struct RelayState {
  // A handle, so that a destroyed relay reads as null and a later one can take the slot.
  platform::Handle<AndroidAdHelper> instance;
};

using EventMember = AndroidAdHelper::DataEvent AndroidAdHelper::*;
// Event names in slot order; the host's method is "on" + the name.
constexpr std::array<std::pair<std::string_view, EventMember>, 16> Events{{
    {"MediaIncentived", &AndroidAdHelper::MediaIncentived},
    {"MediaExposure", &AndroidAdHelper::MediaExposure},
    {"MediaClosed", &AndroidAdHelper::MediaClosed},
    {"MediaClicked", &AndroidAdHelper::MediaClicked},
    {"IsMediaPrepared", &AndroidAdHelper::IsMediaPrepared},
    {"InterstitialPreparedFailed", &AndroidAdHelper::InterstitialPreparedFailed},
    {"InterstitialPrepared", &AndroidAdHelper::InterstitialPrepared},
    {"InterstitialExposure", &AndroidAdHelper::InterstitialExposure},
    {"InterstitialExposureFailed", &AndroidAdHelper::InterstitialExposureFailed},
    {"InterstitialClosed", &AndroidAdHelper::InterstitialClosed},
    {"InterstitialClicked", &AndroidAdHelper::InterstitialClicked},
    {"BannerPreparedFailed", &AndroidAdHelper::BannerPreparedFailed},
    {"BannerPrepared", &AndroidAdHelper::BannerPrepared},
    {"BannerExposure", &AndroidAdHelper::BannerExposure},
    {"BannerClosed", &AndroidAdHelper::BannerClosed},
    {"BannerClicked", &AndroidAdHelper::BannerClicked},
}};

}  // namespace

// Null with no engine running or no live relay, so callers must test the result.
AndroidAdHelper* AndroidAdHelper::Instance() {
  platform::Engine* engine = platform::Engine::Current();
  return engine ? engine->State<RelayState>().instance.Get() : nullptr;
}

AndroidAdHelper::DataEvent* AndroidAdHelper::EventOf(std::string_view method) {
  // The table holds bare names, so the prefix is checked and cut off before the search:
  // "onMediaClosed" is looked up as "MediaClosed", while "MediaClosed" itself gives null. The
  // match is exact, case included.
  if (!method.starts_with("on")) return nullptr;
  method.remove_prefix(2);
  for (const auto& [name, member] : Events)
    if (name == method) return &(this->*member);
  return nullptr;
}

void AndroidAdHelper::Awake() {
  platform::Engine& engine = GetEngine();
  RelayState& state = engine.State<RelayState>();
  // A surplus relay leaves before it subscribes; otherwise one host call could be raised by two
  // relays.
  if (state.instance.Get()) {
    engine.Destroy(Object());
    return;
  }
  state.instance = this;
  hostToken = platform::Host::Of(engine).Called.Subscribe([this](const platform::HostCall& call) { OnHostCall(call); });
}

void AndroidAdHelper::OnDestroy() {
  // The token is still empty in a relay that gave way in Awake.
  if (hostToken) platform::Host::Of(GetEngine()).Called.Unsubscribe(hostToken);
}

void AndroidAdHelper::OnHostCall(const platform::HostCall& call) {
  // Raise walks no subscribers when there are none, so an unheard callback does nothing.
  if (DataEvent* event = EventOf(call.method)) event->Raise(call.argument);
}

}  // namespace Game::Advertisement

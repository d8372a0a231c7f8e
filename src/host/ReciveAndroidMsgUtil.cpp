#include "host/ReciveAndroidMsgUtil.h"

#include "core/PlayCounters.h"
#include "host/SendMsgAndroidUtil.h"
#include "platform/Engine.h"
#include "platform/Handle.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/host/Host.h"

#include <charconv>
#include <string>

namespace {

// Per engine: a second engine (a restart, a test world) starts with no receiver marked, so its
// only receiver is kept.
struct ReceiverState {
  platform::Handle<ReciveAndroidMsgUtil> instance;
  std::string mark;
};

ReceiverState& State(platform::Engine& engine) { return engine.State<ReceiverState>(); }

}  // namespace

ReciveAndroidMsgUtil* ReciveAndroidMsgUtil::Instance() {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return nullptr;
  ReceiverState& state = State(*engine);
  if (!state.instance.Get()) state.instance = engine->GetScene().FindObjectOfType<ReciveAndroidMsgUtil>();
  return state.instance.Get();
}

void ReciveAndroidMsgUtil::Awake() {
  platform::Engine& engine = GetEngine();
  ReceiverState& state = State(engine);
  const bool copy = state.mark == ActiveSceneName;
  state.mark = ActiveSceneName;
  // A copy made by loading the same scene again goes; the first receiver keeps answering.
  if (copy) {
    engine.Destroy(Object());
    return;
  }
  hostToken = platform::Host::Of(engine).Called.Subscribe([this](const platform::HostCall& call) { OnHostCall(call); });
}

void ReciveAndroidMsgUtil::OnDestroy() {
  if (hostToken) platform::Host::Of(GetEngine()).Called.Unsubscribe(hostToken);
}

void ReciveAndroidMsgUtil::OnHostCall(const platform::HostCall& call) {
  if (call.method == "GetAndroidMsg")
    GetAndroidMsg(call.argument);
  else if (call.method == "CustomReward")
    CustomReward(call.argument);
}

void ReciveAndroidMsgUtil::GetAndroidMsg(std::string_view rewardType) {
  SendMsgAndroidUtil* sender = SendMsgAndroidUtil::Instance();
  if (sender && sender->actDict) {
    const auto found = sender->actDict->find(rewardType);
    if (found != sender->actDict->end() && found->second) {
      ++Game::PlayCounters::Of(GetEngine()).rewardsGranted;
      // A copy, so an action that requests another reward cannot pull the callable from under itself.
      const auto act = found->second;
      act();
      platform::Log::Info("有参奖励发放!");
      return;
    }
  }
  platform::Log::Error("参数异常或未注册Action:{}", rewardType);
}

void ReciveAndroidMsgUtil::CustomReward(std::string_view rewardType) {
  const std::size_t m = rewardType.rfind('m');
  const std::string_view count = m == std::string_view::npos ? rewardType : rewardType.substr(m + 1);
  if (count.empty()) {
    platform::Log::Error("未添加数量");
    return;
  }
  int n = 0;
  const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), n);
  // Not a whole number (or beyond an int): the host sent something unreadable, so nothing is paid.
  if (error != std::errc() || end != count.data() + count.size()) {
    platform::Log::Error("CustomReward: \"{}\" is not a whole number; ignored", count);
    return;
  }
  if (n == 0) return;
  if (rewardAct) {
    ++Game::PlayCounters::Of(GetEngine()).rewardsGranted;
    rewardAct(n);
  }
  platform::Log::Info("自定义:{}", n);
}

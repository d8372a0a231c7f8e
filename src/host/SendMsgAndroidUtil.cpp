/*
 * Turns button presses and game events into short text messages for the host. The handlers choose
 * or join a text and hand it to Send, which drops it when there is no host object. Whether there
 * is one is found out in Instance, at the same moment the sender is looked up, and kept with the
 * sender's handle in the engine's state. A rewarded request also stores its action in actDict,
 * where the receiver later finds it by the key the host sends back.
 */
#include "host/SendMsgAndroidUtil.h"

#include "core/PlayCounters.h"
#include "platform/Engine.h"
#include "platform/Handle.h"
#include "platform/Log.h"
#include "platform/host/Host.h"

#include <string>
#include <utility>

namespace {

// Per engine, so every test world and every run asks its own host.
struct SenderState {
  platform::Handle<SendMsgAndroidUtil> instance;
  bool javaObj = false;
};

SenderState& State(platform::Engine& engine) { return engine.State<SenderState>(); }

// Joins by length, so neither view needs a terminating null: "Reward" and "Coin" give
// "RewardCoin". In the handlers the temporary result lives until Send returns.
std::string Join(std::string_view a, std::string_view b) {
  std::string s;
  s.reserve(a.size() + b.size());
  s.append(a);
  s.append(b);
  return s;
}

}  // namespace

SendMsgAndroidUtil* SendMsgAndroidUtil::Instance() {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return nullptr;
  SenderState& state = State(*engine);
  // While the cached sender lives, the host is not asked again and javaObj keeps its value. With
  // no sender in the scene, every call repeats the lookup and the question to the host.
  if (SendMsgAndroidUtil* cached = state.instance.Get()) return cached;
  state.instance = engine->GetScene().FindObjectOfType<SendMsgAndroidUtil>();
  platform::Host& host = platform::Host::Of(*engine);
  state.javaObj = host.Present();
  // No host at all is the ordinary desktop case; only a host that failed to come up is an error.
  if (!state.javaObj && !host.StartError().empty()) platform::Log::Error("JavaObject异常 {}", host.StartError());
  return state.instance.Get();
}

// Only reads the stored answer and starts no lookup, so it is false until Instance has run on this
// engine.
bool SendMsgAndroidUtil::HasHostObject() {
  platform::Engine* engine = platform::Engine::Current();
  return engine && State(*engine).javaObj;
}

void SendMsgAndroidUtil::Awake() { Instance(); }

bool SendMsgAndroidUtil::HostObject() {
  // A call straight on the component is a first access too: the lookup asks the host then.
  Instance();
  return State(GetEngine()).javaObj;
}

void SendMsgAndroidUtil::Send(std::string_view message) {
  platform::Engine& engine = GetEngine();
  if (!HostObject()) return;
  platform::Host::Of(engine).Invoke(message);
  // Counts only messages handed to the host; those dropped above leave the counter alone.
  ++Game::PlayCounters::Of(engine).hostMessages;
}

void SendMsgAndroidUtil::ClickOpenSettingBtn(bool isOpen) { Send(isOpen ? "OpenSetting" : "CloseSetting"); }
void SendMsgAndroidUtil::ClickStartGameBtn() { Send("StartGame"); }
// Passing false sends the same "ContinueGame" as ClickContinueGameBtn, so the host cannot tell the
// two apart by text.
void SendMsgAndroidUtil::ClickPauseBtn(bool isPause) { Send(isPause ? "PauseGame" : "ContinueGame"); }
void SendMsgAndroidUtil::ClickContinueGameBtn() { Send("ContinueGame"); }
void SendMsgAndroidUtil::ClickQuitCurrentGameBtn() { Send("QuitCurrentGame"); }
void SendMsgAndroidUtil::GameOver() { Send("GameOver"); }
void SendMsgAndroidUtil::ClickRestartGameBtn() { Send("RestartGame"); }
void SendMsgAndroidUtil::ClickExitGameBtn() { Send("ExitGame"); }
void SendMsgAndroidUtil::ClickReturnBtn() { Send("ReturnBtn"); }
void SendMsgAndroidUtil::ClickHomeBtn() { Send("HomeBtn"); }
void SendMsgAndroidUtil::ClickBgMusicBtn(bool isOpen) { Send(isOpen ? "OpenBgMusic" : "CloseBgMusic"); }
void SendMsgAndroidUtil::ClickAudioBtn(bool isOpen) { Send(isOpen ? "OpenAudio" : "CloseAudio"); }
void SendMsgAndroidUtil::ClickVibrateBtn(bool isOpen) { Send(isOpen ? "OpenVibrate" : "CloseVibrate"); }
void SendMsgAndroidUtil::ClickRankBtn(bool isOpen) { Send(isOpen ? "OpenRank" : "CloseRank"); }
void SendMsgAndroidUtil::ClickOpenSkinBtn(bool isOpen) { Send(isOpen ? "OpenSelectSkin" : "CloseSelectSkin"); }
void SendMsgAndroidUtil::ClickSelectBtn(std::string_view btnName) { Send(Join("Click", btnName)); }
void SendMsgAndroidUtil::ClickConfirmBtn() { Send("ConfirmBtn"); }
void SendMsgAndroidUtil::ClickCancleBtn() { Send("CancleBtn"); }
void SendMsgAndroidUtil::ClickBuyBtn() { Send("BuyBtn"); }
void SendMsgAndroidUtil::ClickStoreBtn() { Send("StoreBtn"); }
void SendMsgAndroidUtil::ClickSkillUpBtn(std::string_view skillName) { Send(Join("SkillUp", skillName)); }
void SendMsgAndroidUtil::ClickUseSkillBtn() { Send("UseSkillBtn"); }
void SendMsgAndroidUtil::ClickOpenUIBtn(std::string_view uiName, bool isOpen) {
  Send(Join(isOpen ? "Open" : "Close", uiName));
}
void SendMsgAndroidUtil::LoadScene(std::string_view scenceName) { Send(Join("Load", scenceName)); }

void SendMsgAndroidUtil::ClickWatchAdBtn(std::string_view adType, std::function<void()> act) {
  // An empty type would leave the bare key "Reward", shared by all such requests.
  if (adType.empty()) {
    platform::Log::Error("广告类型为空!");
    return;
  }
  std::string key = Join("Reward", adType);
  // Leaves before registering, so without a host the action is discarded rather than kept for
  // later.
  if (!HostObject()) {
    platform::Log::Info("{}", key);
    return;
  }
  if (!actDict) actDict.emplace();
  // The first action of a key stays: callers bind the same long-lived action to their key.
  if (!actDict->contains(key)) actDict->emplace(key, std::move(act));
  // Goes out last, so that even an answer arriving during the send finds its action. The receiver
  // searches by the full text, so the host must return "RewardCoin", not "Coin".
  Send(key);
}

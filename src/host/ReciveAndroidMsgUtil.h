#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"

#include <functional>
#include <string>
#include <string_view>

namespace platform {
struct HostCall;
}

// Where the host's answers land: "GetAndroidMsg" with a reward key runs the action the sender
// registered under it, "CustomReward" pays a count read from the end of its text. The host
// addresses the receiver by its scene object's name; one receiver per scene survives.
class ReciveAndroidMsgUtil : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "ReciveAndroidMsgUtil";
  // The one scene's name, for the receiver lifetime rule.
  static constexpr std::string_view ActiveSceneName = "scene";

  // The live receiver, looked up in the scene when none is cached.
  static ReciveAndroidMsgUtil* Instance();

  void GetAndroidMsg(std::string_view rewardType);
  void CustomReward(std::string_view rewardType);

  // The custom reward's action; nothing in the game sets it.
  std::function<void(int)> rewardAct;

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnHostCall(const platform::HostCall& call);

  platform::EventToken hostToken;
};

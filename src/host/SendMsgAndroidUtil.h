#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The game's side of the host bridge: every interface event becomes one short message to the
// host, and a rewarded request registers its action under "Reward" + ad type before the key
// goes out. Without a host object every message is skipped, and a rewarded request only logs
// its key and never pays. One in the scene.
class SendMsgAndroidUtil : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "SendMsgAndroidUtil";
  static constexpr std::string_view JavaClassStr = "com.android.boot.faker.AndroidHelper";
  static constexpr std::string_view methodNameStr = "invoke";

  // The scene's sender, looked up (and the host asked for its object) when none is cached; null
  // when the scene has none. The host object is asked for at that lookup only.
  static SendMsgAndroidUtil* Instance();
  // Whether the engine's host gave a host object at the lookup.
  static bool HasHostObject();

  void ClickOpenSettingBtn(bool isOpen = true);
  void ClickStartGameBtn();
  void ClickPauseBtn(bool isPause = true);
  void ClickContinueGameBtn();
  void ClickQuitCurrentGameBtn();
  void GameOver();
  void ClickRestartGameBtn();
  void ClickExitGameBtn();
  void ClickReturnBtn();
  void ClickHomeBtn();
  void ClickBgMusicBtn(bool isOpen = true);
  void ClickAudioBtn(bool isOpen = true);
  void ClickVibrateBtn(bool isOpen = true);
  void ClickRankBtn(bool isOpen = true);
  void ClickOpenSkinBtn(bool isOpen = true);
  void ClickSelectBtn(std::string_view btnName);
  void ClickConfirmBtn();
  void ClickCancleBtn();
  void ClickBuyBtn();
  void ClickStoreBtn();
  void ClickSkillUpBtn(std::string_view skillName);
  void ClickUseSkillBtn();
  void ClickOpenUIBtn(std::string_view uiName, bool isOpen = true);
  void LoadScene(std::string_view scenceName);
  // Registers act under "Reward" + adType (the first action of a key stays) and sends the key.
  void ClickWatchAdBtn(std::string_view adType, std::function<void()> act);

  // Reward actions by key, made on the first rewarded request with a host object. Keys are
  // never removed, so a later answer with the same key pays again.
  std::optional<std::map<std::string, std::function<void()>, std::less<>>> actDict;

  // The scene's start is the first access: the host comes up then, so its calls can arrive.
  void Awake() override;

 private:
  bool HostObject();
  void Send(std::string_view message);
};

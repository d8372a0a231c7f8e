#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"

#include <string>
#include <string_view>

namespace platform {
struct HostCall;
}

namespace Game::Advertisement {

// The relay of the advertising callbacks: each callback re-raises its event with the data it
// got. The host reaches a callback by calling the method "on" + the event's name. The first
// relay of an engine is the one in use; any later one removes its object.
class AndroidAdHelper : public platform::Component {
 public:
  static constexpr std::string_view TypeName = "AndroidAdHelper";

  static AndroidAdHelper* Instance();

  using DataEvent = platform::Event<const std::string&>;
  DataEvent MediaIncentived, MediaExposure, MediaClosed, MediaClicked, IsMediaPrepared;
  DataEvent InterstitialPreparedFailed, InterstitialPrepared, InterstitialExposure, InterstitialExposureFailed,
      InterstitialClosed, InterstitialClicked;
  DataEvent BannerPreparedFailed, BannerPrepared, BannerExposure, BannerClosed, BannerClicked;

  void onMediaIncentived(const std::string& data) { MediaIncentived.Raise(data); }
  void onMediaExposure(const std::string& data) { MediaExposure.Raise(data); }
  void onMediaClosed(const std::string& data) { MediaClosed.Raise(data); }
  void onMediaClicked(const std::string& data) { MediaClicked.Raise(data); }
  void onIsMediaPrepared(const std::string& data) { IsMediaPrepared.Raise(data); }
  void onInterstitialPreparedFailed(const std::string& data) { InterstitialPreparedFailed.Raise(data); }
  void onInterstitialPrepared(const std::string& data) { InterstitialPrepared.Raise(data); }
  void onInterstitialExposure(const std::string& data) { InterstitialExposure.Raise(data); }
  void onInterstitialExposureFailed(const std::string& data) { InterstitialExposureFailed.Raise(data); }
  void onInterstitialClosed(const std::string& data) { InterstitialClosed.Raise(data); }
  void onInterstitialClicked(const std::string& data) { InterstitialClicked.Raise(data); }
  void onBannerPreparedFailed(const std::string& data) { BannerPreparedFailed.Raise(data); }
  void onBannerPrepared(const std::string& data) { BannerPrepared.Raise(data); }
  void onBannerExposure(const std::string& data) { BannerExposure.Raise(data); }
  void onBannerClosed(const std::string& data) { BannerClosed.Raise(data); }
  void onBannerClicked(const std::string& data) { BannerClicked.Raise(data); }

  // The event a host method names ("onMediaClosed" -> MediaClosed), or null.
  DataEvent* EventOf(std::string_view method);

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnHostCall(const platform::HostCall& call);

  platform::EventToken hostToken;
};

}  // namespace Game::Advertisement

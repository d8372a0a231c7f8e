/*
 * Compares the object's x with two windows on each update and reports a change of screen to the
 * host. The isAdsShow flag remembers the last screen reached, so staying inside a window sends
 * nothing more.
 */
#include "host/MoveCameraAds.h"

#include "host/SendMsgAndroidUtil.h"
#include "platform/SceneObject.h"
#include "platform/data/DataIssues.h"

namespace {

// Both ends are excluded: for the window -8 to -7, x = -7.5 is inside and x = -7 is not.
bool Inside(float x, platform::Vector2 window) { return window.x < x && x < window.y; }

}  // namespace

void MoveCameraAds::Validate(platform::DataIssues& issues) const {
  if (!(firstScreenWindow.x < firstScreenWindow.y))
    issues.Add("firstScreenWindow", "must run from a smaller x to a larger one");
  if (!(secondScreenWindow.x < secondScreenWindow.y))
    issues.Add("secondScreenWindow", "must run from a smaller x to a larger one");
}

void MoveCameraAds::Update() {
  const float x = Object().GetTransform().Position().x;
  if (Inside(x, firstScreenWindow) && isAdsShow) {
    if (SendMsgAndroidUtil* sender = SendMsgAndroidUtil::Instance()) sender->ClickSelectBtn("scene1");
    // Cleared even without a sender, so an arrival missed that way is not sent later.
    isAdsShow = false;
  } else if (Inside(x, secondScreenWindow) && !isAdsShow) {
    if (SendMsgAndroidUtil* sender = SendMsgAndroidUtil::Instance()) sender->ClickSelectBtn("scene2");
    isAdsShow = true;
  }
}

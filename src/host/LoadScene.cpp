/*
 * Passes sceneName to the host's sender at start, if there is one.
 */
#include "host/LoadScene.h"

#include "host/SendMsgAndroidUtil.h"

void LoadScene::Start() {
  if (SendMsgAndroidUtil* sender = SendMsgAndroidUtil::Instance()) sender->LoadScene(sceneName);
}

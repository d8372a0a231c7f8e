#pragma once

#include <string_view>

namespace UI {
class RateWindow;
}

namespace Game {

// The one-time review prompt: armed at start while it has never been made, it waits for the
// player to reach level 5 and asks DelayTime seconds later. The flag is stored the moment level 5
// is reached, so a player who leaves within the delay is not asked again. A static facade: the
// window and the subscription belong to the current engine.
class ReviewGameController {
 public:
  ReviewGameController() = delete;

  static constexpr float DelayTime = 15;
  static constexpr int ReviewLevel = 5;
  static constexpr std::string_view ReviewGameWindowShowedKey = "IsReviewGameWindowShowed";

  // Keeps the window and listens to level changes; a second call replaces the first. Without a
  // window nothing is armed, so the prompt is not used up with nothing to show.
  static void Initialize(UI::RateWindow* rateWindow);
  // Shows the kept window; without one (never given, or gone) it only says so in the log.
  static void RequestReview();
  // Stored as an integer; only 1 reads as true, a missing key as false.
  static bool IsReviewGameWindowShowed();

 private:
  static void SetIsReviewGameWindowShowed(bool value);
  static void OnLevelIncreased(int level);
};

}  // namespace Game

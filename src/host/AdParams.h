#pragma once

namespace Game::Advertisement {

// Chances of an interstitial after a level-up and after a booster. No interstitial is ever
// requested, so nothing reads them yet.
struct AdParams {
  static constexpr float LevelUpInterstitialProbability = 0.5f;
  static constexpr float BoostInterstitialProbability = 0.5f;
};

}  // namespace Game::Advertisement

#pragma once

#include "platform/Engine.h"

#include <cstdint>

namespace Game {

// Running totals of what the machines did in this run, for the run report. Per engine, so
// parallel test worlds count apart.
struct PlayCounters {
  std::int64_t piecesSpawned = 0;    // balls dropped, ordinary and rare
  std::int64_t strikes = 0;          // press strikes, with or without ore under them
  std::int64_t piecesBroken = 0;     // pieces crushed out of play: broken into fragments or crushed to nothing
  std::int64_t piecesSold = 0;       // pieces and bars sold at the end of a belt
  std::int64_t purchases = 0;        // levels bought, by a click or by the automatic player
  std::int64_t piecesToTubes = 0;    // pieces taken in by the tube entrance
  std::int64_t barsMade = 0;         // bars dropped by the smelters
  std::int64_t barsSold = 0;         // bars sold at the end of the last belt (also in piecesSold)
  std::int64_t rarePiecesSold = 0;   // rare ore sold at the end of a belt (also in piecesSold)
  double lineSuspendedSeconds = 0;   // game time the line stood paused by a full buffer
  std::int64_t hostMessages = 0;     // messages handed to a present host
  std::int64_t rewardsGranted = 0;   // reward actions run on the host's answers
  std::int64_t levelUps = 0;         // player levels raised by the level row
  double offlineEarnings = 0;        // money paid out by the offline earnings dialog, however collected
  std::int64_t boostersStarted = 0;  // boosters started, bought or rewarded (a restart of a running one counts)
  std::int64_t bonusesTaken = 0;     // bonuses started through the bonus dialog, plain or after a video
  std::int64_t boostTaps = 0;        // taps on the play area that drove the boost meter
  double gemsEarned = 0;             // gems credited by play (the rare-ore offer), spending not subtracted

  static PlayCounters& Of(platform::Engine& engine) { return engine.State<PlayCounters>(); }
};

}  // namespace Game

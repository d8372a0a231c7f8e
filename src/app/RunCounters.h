#pragma once

#include "app/FrameTimes.h"
#include "app/RunStats.h"
#include "app/WindowFrames.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace platform {
class Engine;
}

namespace app {

// The counters a run reports. A subsystem that counts something (pieces spawned, bars sold,
// purchases) adds one line to Register; the status line, summary and JSON pick it up.
class RunCounters {
 public:
  static constexpr std::string_view GameSeconds = "gameSeconds";
  static constexpr std::string_view Frames = "frames";
  static constexpr std::string_view PhysicsSteps = "physicsSteps";
  static constexpr std::string_view WallSeconds = "wallSeconds";
  static constexpr std::string_view Money = "money";
  static constexpr std::string_view Gems = "gems";
  static constexpr std::string_view Level = "level";
  static constexpr std::string_view Experience = "experience";
  static constexpr std::string_view Seed = "seed";
  static constexpr std::string_view PiecesSpawned = "piecesSpawned";
  static constexpr std::string_view Strikes = "strikes";
  static constexpr std::string_view PiecesBroken = "piecesBroken";
  static constexpr std::string_view PiecesSold = "piecesSold";
  static constexpr std::string_view Purchases = "purchases";
  static constexpr std::string_view PiecesToTubes = "piecesToTubes";
  static constexpr std::string_view BarsMade = "barsMade";
  static constexpr std::string_view BarsSold = "barsSold";
  static constexpr std::string_view RarePiecesSold = "rarePiecesSold";
  static constexpr std::string_view LineSuspendedSeconds = "lineSuspendedSeconds";
  static constexpr std::string_view HostMessages = "hostMessages";
  static constexpr std::string_view RewardsGranted = "rewardsGranted";
  static constexpr std::string_view LevelUps = "levelUps";
  static constexpr std::string_view OfflineEarnings = "offlineEarnings";
  static constexpr std::string_view BoostersStarted = "boostersStarted";
  static constexpr std::string_view BonusesTaken = "bonusesTaken";
  static constexpr std::string_view BoostTaps = "boostTaps";
  static constexpr std::string_view GemsEarned = "gemsEarned";
  static constexpr std::string_view FrameMsP50 = "frameMsP50";
  static constexpr std::string_view FrameMsP99 = "frameMsP99";
  static constexpr std::string_view FrameMsMax = "frameMsMax";
  static constexpr std::string_view WindowFrameMsP50 = "windowFrameMsP50";
  static constexpr std::string_view WindowFrameMsP99 = "windowFrameMsP99";
  static constexpr std::string_view PresentMsP50 = "presentMsP50";
  static constexpr std::string_view PresentMsP99 = "presentMsP99";
  static constexpr std::string_view DrawCallsPerFrame = "drawCallsPerFrame";
  static constexpr std::string_view TextureSwitchesPerFrame = "textureSwitchesPerFrame";

  // engine must outlive stats' use; wallSeconds reads the frame loop's wall clock.
  static void Register(RunStats& stats, platform::Engine& engine, std::uint64_t seed,
                       std::function<double()> wallSeconds);
  // The frame times' median, 99th percentile and slowest, in milliseconds of wall time.
  static void RegisterFrameTimes(RunStats& stats, const FrameTimes& frameTimes);
  // A window's frames as the player sees them: the interval from frame to frame, the present,
  // and the device calls and texture switches per frame.
  static void RegisterWindowFrames(RunStats& stats, const WindowFrames& frames);
};

}  // namespace app

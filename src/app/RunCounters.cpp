/*
 * Binds the names of a run's figures to small functions that fetch the value when RunStats asks,
 * so registering measures nothing by itself. Register covers the clock, the player's progress, the
 * seed and the play counters; the other two methods add timing percentiles and per-frame averages
 * from objects the caller owns. Apart from the seed and the wall clock function, captured sources
 * are held by reference and must live as long as the stats are read. The order of the Add calls
 * sets the order in the JSON and in the tail of the summary.
 */
#include "app/RunCounters.h"

#include "core/GameData.h"
#include "core/PlayCounters.h"
#include "platform/Engine.h"

namespace app {

void RunCounters::Register(RunStats& stats, platform::Engine& engine, std::uint64_t seed,
                           std::function<double()> wallSeconds) {
  using Value = RunStats::Value;
  // The functions below capture the clock object itself, not this local name, so they stay valid
  // after Register returns.
  const platform::Clock& clock = engine.Time();
  stats.Add(std::string(GameSeconds), [&clock] { return Value{clock.Time()}; });
  stats.Add(std::string(Frames), [&clock] { return Value{clock.FrameCount()}; });
  stats.Add(std::string(PhysicsSteps), [&clock] { return Value{clock.PhysicsStepCount()}; });
  // Moved into the counter because the parameter ends with this call. It runs at each read, so an
  // empty function would throw std::bad_function_call there and not here.
  stats.Add(std::string(WallSeconds), [wallSeconds = std::move(wallSeconds)] { return Value{wallSeconds()}; });
  // GameData works on the current engine, which is the run's own.
  stats.Add(std::string(Money), [] { return Value{GameData::GetMoneyPrecise(MoneyType::Money)}; });
  stats.Add(std::string(Gems), [] { return Value{GameData::GetMoneyPrecise(MoneyType::Gem)}; });
  // Names the signed alternative outright instead of leaving the variant to choose among its three
  // number types.
  stats.Add(std::string(Level), [] { return Value{std::int64_t{GameData::CurrentLevel()}}; });
  stats.Add(std::string(Experience), [] { return Value{GameData::CurrentLevelXpPrecise()}; });
  // A copy, since the parameter is gone by the time of a read. The unsigned alternative keeps a
  // seed above 2^63 - 1 from showing as negative.
  stats.Add(std::string(Seed), [seed] { return Value{seed}; });
  // The type of a field decides how the summary prints it: a floating one goes through
  // RunReport::Amount, a whole one keeps its digits.
  const Game::PlayCounters& play = Game::PlayCounters::Of(engine);
  stats.Add(std::string(PiecesSpawned), [&play] { return Value{play.piecesSpawned}; });
  stats.Add(std::string(Strikes), [&play] { return Value{play.strikes}; });
  stats.Add(std::string(PiecesBroken), [&play] { return Value{play.piecesBroken}; });
  stats.Add(std::string(PiecesSold), [&play] { return Value{play.piecesSold}; });
  stats.Add(std::string(Purchases), [&play] { return Value{play.purchases}; });
  stats.Add(std::string(PiecesToTubes), [&play] { return Value{play.piecesToTubes}; });
  stats.Add(std::string(BarsMade), [&play] { return Value{play.barsMade}; });
  stats.Add(std::string(BarsSold), [&play] { return Value{play.barsSold}; });
  stats.Add(std::string(RarePiecesSold), [&play] { return Value{play.rarePiecesSold}; });
  stats.Add(std::string(LineSuspendedSeconds), [&play] { return Value{play.lineSuspendedSeconds}; });
  stats.Add(std::string(HostMessages), [&play] { return Value{play.hostMessages}; });
  stats.Add(std::string(RewardsGranted), [&play] { return Value{play.rewardsGranted}; });
  stats.Add(std::string(LevelUps), [&play] { return Value{play.levelUps}; });
  stats.Add(std::string(OfflineEarnings), [&play] { return Value{play.offlineEarnings}; });
  stats.Add(std::string(BoostersStarted), [&play] { return Value{play.boostersStarted}; });
  stats.Add(std::string(BonusesTaken), [&play] { return Value{play.bonusesTaken}; });
  stats.Add(std::string(BoostTaps), [&play] { return Value{play.boostTaps}; });
  stats.Add(std::string(GemsEarned), [&play] { return Value{play.gemsEarned}; });
}

void RunCounters::RegisterFrameTimes(RunStats& stats, const FrameTimes& frameTimes) {
  using Value = RunStats::Value;
  // The percentile is worked out anew at each read, so it covers the frames added up to then.
  stats.Add(std::string(FrameMsP50), [&frameTimes] { return Value{frameTimes.PercentileMs(0.5)}; });
  stats.Add(std::string(FrameMsP99), [&frameTimes] { return Value{frameTimes.PercentileMs(0.99)}; });
  stats.Add(std::string(FrameMsMax), [&frameTimes] { return Value{frameTimes.MaxMs()}; });
}

void RunCounters::RegisterWindowFrames(RunStats& stats, const WindowFrames& frames) {
  using Value = RunStats::Value;
  stats.Add(std::string(WindowFrameMsP50), [&frames] { return Value{frames.intervals.PercentileMs(0.5)}; });
  stats.Add(std::string(WindowFrameMsP99), [&frames] { return Value{frames.intervals.PercentileMs(0.99)}; });
  stats.Add(std::string(PresentMsP50), [&frames] { return Value{frames.presents.PercentileMs(0.5)}; });
  stats.Add(std::string(PresentMsP99), [&frames] { return Value{frames.presents.PercentileMs(0.99)}; });
  // An average over the counted frames, 0 while there are none.
  stats.Add(std::string(DrawCallsPerFrame), [&frames] { return Value{frames.DrawCallsPerFrame()}; });
  stats.Add(std::string(TextureSwitchesPerFrame), [&frames] { return Value{frames.TextureSwitchesPerFrame()}; });
}

}  // namespace app

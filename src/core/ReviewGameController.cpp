/*
 * Turns one level change into one delayed showing of the rate window. Initialize keeps the window
 * and subscribes; OnLevelIncreased waits for ReviewLevel, ends the subscription, stores the flag
 * and starts the delay, after which RequestReview looks the window up afresh. The public calls
 * throw std::logic_error when no engine is running.
 */
#include "core/ReviewGameController.h"

#include "core/GameData.h"
#include "core/RateWindow.h"
#include "platform/Engine.h"
#include "platform/Handle.h"
#include "platform/Log.h"
#include "runtime/CoroutineUtils.h"

#include <stdexcept>

namespace Game {
namespace {

struct ReviewState {
  // A handle, because the window may be gone by the time the delay ends.
  platform::Handle<UI::RateWindow> rateWindow;
  platform::EventToken levelChangedToken;
};

platform::Engine& CurrentEngine() {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) throw std::logic_error("ReviewGameController used with no engine running");
  return *engine;
}

ReviewState& State() { return CurrentEngine().State<ReviewState>(); }

}  // namespace

void ReviewGameController::Initialize(UI::RateWindow* rateWindow) {
  ReviewState& state = State();
  // Dropped before the null test, so a call without a window also disarms an earlier one.
  GameData::LevelChanged().Unsubscribe(state.levelChangedToken);
  state.rateWindow = rateWindow;
  if (!rateWindow) {
    platform::Log::Warning("ReviewGameController: no rate window; the review prompt is not armed");
    return;
  }
  state.levelChangedToken = GameData::LevelChanged().Subscribe([](int level) { OnLevelIncreased(level); });
}

void ReviewGameController::RequestReview() {
  UI::RateWindow* window = State().rateWindow.Get();
  if (!window) {
    platform::Log::Warning("ReviewGameController: no rate window to show");
    return;
  }
  window->Show();
}

bool ReviewGameController::IsReviewGameWindowShowed() {
  return CurrentEngine().Store().GetInt(ReviewGameWindowShowedKey, 0) == 1;
}

void ReviewGameController::SetIsReviewGameWindowShowed(bool value) {
  CurrentEngine().Store().SetInt(ReviewGameWindowShowedKey, value ? 1 : 0);
}

void ReviewGameController::OnLevelIncreased(int level) {
  // Only the change to exactly this level counts: a jump past it never prompts.
  if (level != ReviewLevel) return;
  // This ends the prompt for the current run; the flag stored next stops Preloader from arming it
  // at a later start.
  GameData::LevelChanged().Unsubscribe(State().levelChangedToken);
  SetIsReviewGameWindowShowed(true);
  // On the hidden host, so nothing else in the scene can cut the delay short.
  Utilities::CoroutineUtils::StartCoroutine(Utilities::CoroutineUtils::Delay(DelayTime, [] { RequestReview(); }));
}

}  // namespace Game

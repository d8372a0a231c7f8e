/*
 * Advances two separate timelines: frame time by the dt it is given, physics time by the fixed
 * step as each step ends.
 */
#include "platform/Clock.h"

namespace platform {

Clock::Clock(TimePoint s, std::chrono::minutes offset) : start(s), localOffset(offset) {}

Clock::TimePoint Clock::UtcNow() const {
  // The cast truncates to whole system_clock ticks, keeping fractions of a second.
  return start + std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(time));
}

void Clock::BeginFrame(float dt) {
  deltaTime = dt;
  time += dt;
  ++frameCount;
}

void Clock::EndPhysicsStep() {
  inPhysicsStep = false;
  physicsTime += FixedDeltaTime;
  ++physicsSteps;
}

}  // namespace platform

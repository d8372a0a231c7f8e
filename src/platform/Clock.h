#pragma once

#include <chrono>
#include <cstdint>

namespace platform {

// Game time, the one source of time for game logic. The engine advances it each frame; the
// wall clock is read only by the program's frame loop, so a headless run is repeatable.
class Clock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  static constexpr float FixedDeltaTime = 0.02f;

  // start: the date and time game time 0 stands for. localOffset: the device's offset from UTC,
  // fixed at start so local dates are repeatable too.
  explicit Clock(TimePoint start = {}, std::chrono::minutes localOffset = {});

  // Duration of the current frame; inside physics-step callbacks, the fixed step.
  float DeltaTime() const { return inPhysicsStep ? FixedDeltaTime : deltaTime; }
  double Time() const { return time; }  // game seconds since start
  double PhysicsTime() const { return physicsTime; }
  std::int64_t FrameCount() const { return frameCount; }
  std::int64_t PhysicsStepCount() const { return physicsSteps; }
  TimePoint UtcNow() const;
  TimePoint LocalNow() const { return UtcNow() + localOffset; }  // wall-clock reading in local time
  TimePoint Start() const { return start; }

  // Engine side.
  void BeginFrame(float dt);
  void BeginPhysicsStep() { inPhysicsStep = true; }
  void EndPhysicsStep();

 private:
  TimePoint start;
  std::chrono::minutes localOffset;
  float deltaTime = 0;
  double time = 0;
  double physicsTime = 0;
  std::int64_t frameCount = 0;
  std::int64_t physicsSteps = 0;
  bool inPhysicsStep = false;
};

}  // namespace platform

#pragma once

#include <array>
#include <chrono>
#include <cstdint>

namespace app {

// The wall time of each frame's own work, kept as a histogram so a run of any length costs the
// same few kilobytes and a frame never touches the heap. Buckets grow by 1% from a microsecond
// to ten seconds, so a percentile is within half a percent of the true value; the maximum is exact.
class FrameTimes {
 public:
  // Measures one frame: construct before the work, and the frame counts when it goes.
  class Scope {
   public:
    explicit Scope(FrameTimes* times) : times(times), start(std::chrono::steady_clock::now()) {}
    ~Scope() {
      if (times)
        times->Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    FrameTimes* times;
    std::chrono::steady_clock::time_point start;
  };

  void Add(double milliseconds);
  std::int64_t Count() const { return count; }
  // The time below which a share p (0 to 1) of the frames took; 0 before the first frame.
  double PercentileMs(double p) const;
  double MaxMs() const { return max; }

 private:
  static constexpr double LeastMs = 1e-3;
  static constexpr double Growth = 1.01;
  static constexpr std::size_t Buckets = 1620;  // 1.01^1620 > 10 s / 1 us

  std::array<std::uint32_t, Buckets> counts{};
  std::int64_t count = 0;
  double max = 0;
};

}  // namespace app

#include "app/FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace app {

void FrameTimes::Add(double milliseconds) {
  if (!(milliseconds >= 0)) return;
  max = std::max(max, milliseconds);
  ++count;
  const double index = milliseconds <= LeastMs ? 0 : std::log(milliseconds / LeastMs) / std::log(Growth);
  ++counts[std::min(static_cast<std::size_t>(index), Buckets - 1)];
}

double FrameTimes::PercentileMs(double p) const {
  if (count == 0) return 0;
  // The frame of that rank, counted from the fastest.
  const auto rank = static_cast<std::int64_t>(std::ceil(std::clamp(p, 0.0, 1.0) * static_cast<double>(count)));
  std::int64_t seen = 0;
  for (std::size_t i = 0; i < Buckets; ++i) {
    seen += counts[i];
    // The middle of the bucket, but never past the slowest frame seen.
    if (seen >= std::max<std::int64_t>(rank, 1))
      return std::min(max, LeastMs * std::pow(Growth, static_cast<double>(i) + 0.5));
  }
  return max;
}

}  // namespace app

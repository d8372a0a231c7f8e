#pragma once

#include <cstdint>

namespace platform {

// The run's one random source (xoshiro128**): the same seed gives the same sequence on every
// machine, unlike the standard distributions, whose results differ between libraries.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);

  std::uint32_t Next();
  float Value();                         // [0, 1]
  float Range(float min, float max);     // [min, max]
  int Range(int min, int maxExclusive);  // [min, maxExclusive); min when the range is empty

 private:
  std::uint32_t s[4];
};

}  // namespace platform

/*
 * Expands a 64-bit seed into four state words and draws numbers from them. Both Range functions
 * and Value go through Next, so each draw moves the one shared sequence on.
 */
#include "platform/Random.h"

namespace platform {
namespace {
// k must be 1 to 31, as a shift by 32 is undefined.
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
  // SplitMix advances seed, so the calls differ and cannot both give 0, a state Next could never
  // leave.
  const std::uint64_t a = SplitMix(seed), b = SplitMix(seed);
  s[0] = static_cast<std::uint32_t>(a);
  s[1] = static_cast<std::uint32_t>(a >> 32);
  s[2] = static_cast<std::uint32_t>(b);
  s[3] = static_cast<std::uint32_t>(b >> 32);
}

std::uint32_t Random::Next() {
  const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
  const std::uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

float Random::Value() { return static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int maxExclusive) {
  // Returns without drawing, so the sequence stays put.
  if (maxExclusive <= min) return min;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
  // With min 10, span 6 and a draw of 0x80000000 this gives 10 + 3 = 13.
  return static_cast<int>(min + static_cast<std::int64_t>((static_cast<std::uint64_t>(Next()) * span) >> 32));
}

}  // namespace platform

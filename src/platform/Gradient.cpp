/*
 * Evaluates colour and alpha as separate tracks: each finds its key with Locate, then blends from
 * the key before it or takes that key's value as it stands. Locate's binary search relies on the
 * constructor's sorting.
 */
#include "platform/Gradient.h"

#include <algorithm>

namespace platform {
namespace {

// The index of the first key at or after `time`, and the blend factor from the key before it.
template <typename Key>
std::pair<std::size_t, float> Locate(const std::vector<Key>& keys, float time) {
  const auto at = std::lower_bound(keys.begin(), keys.end(), time, [](const Key& k, float t) { return k.time < t; });
  const std::size_t i = static_cast<std::size_t>(at - keys.begin());
  // With keys at 0 and 1, time 0.25 gives index 1 and factor 0.25. Up to the first key or past the
  // last, factor 1 yields the end key unblended.
  if (i == 0 || i == keys.size()) return {i == 0 ? 0 : keys.size() - 1, 1.0f};
  const float span = keys[i].time - keys[i - 1].time;
  return {i, span > 0 ? (time - keys[i - 1].time) / span : 1.0f};
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> c, std::vector<GradientAlphaKey> a, GradientMode m)
    : colorKeys(std::move(c)), alphaKeys(std::move(a)), mode(m) {
  // Stable, so keys sharing a time keep their given order; two colours at 0.5 then make a hard
  // step from the first to the second.
  std::stable_sort(colorKeys.begin(), colorKeys.end(), [](const auto& x, const auto& y) { return x.time < y.time; });
  std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](const auto& x, const auto& y) { return x.time < y.time; });
}

Color Gradient::Evaluate(float time) const {
  Color result{1, 1, 1, 1};
  if (!colorKeys.empty()) {
    const auto [i, f] = Locate(colorKeys, time);
    const Color to = colorKeys[i].color;
    const Color from = i > 0 ? colorKeys[i - 1].color : to;
    const Color c = mode == GradientMode::Fixed ? to : Color::Lerp(from, to, f);
    result.r = c.r;
    result.g = c.g;
    result.b = c.b;
  }
  if (!alphaKeys.empty()) {
    const auto [i, f] = Locate(alphaKeys, time);
    const float to = alphaKeys[i].alpha;
    const float from = i > 0 ? alphaKeys[i - 1].alpha : to;
    result.a = mode == GradientMode::Fixed ? to : from + (to - from) * f;
  }
  return result;
}

}  // namespace platform

#pragma once

#include "platform/Math.h"
#include "platform/data/EnumNames.h"

#include <span>
#include <vector>

namespace platform {

struct GradientColorKey {
  float time = 0;  // 0..1
  Color color;     // its alpha is ignored: alpha has keys of its own
  friend bool operator==(const GradientColorKey&, const GradientColorKey&) = default;
};

struct GradientAlphaKey {
  float time = 0;  // 0..1
  float alpha = 1;
  friend bool operator==(const GradientAlphaKey&, const GradientAlphaKey&) = default;
};

// Blend: linear between neighbouring keys. Fixed: each key's value holds from the previous key
// up to and including its own time, so the value steps at the keys.
enum class GradientMode { Blend, Fixed };

template <>
struct EnumNames<GradientMode> {
  static constexpr std::array<std::pair<GradientMode, std::string_view>, 2> Names{
      {{GradientMode::Blend, "Blend"}, {GradientMode::Fixed, "Fixed"}}};
};

// A colour ramp over 0..1 with separate colour and alpha keys, held at the end keys outside
// them. Without colour keys the colour is white; without alpha keys the alpha is 1.
class Gradient {
 public:
  Gradient() = default;
  // Keys are kept in ascending time order (sorted here if they are not).
  Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
           GradientMode mode = GradientMode::Blend);

  Color Evaluate(float time) const;

  std::span<const GradientColorKey> ColorKeys() const { return colorKeys; }
  std::span<const GradientAlphaKey> AlphaKeys() const { return alphaKeys; }
  GradientMode Mode() const { return mode; }

  friend bool operator==(const Gradient&, const Gradient&) = default;

 private:
  std::vector<GradientColorKey> colorKeys;
  std::vector<GradientAlphaKey> alphaKeys;
  GradientMode mode = GradientMode::Blend;
};

}  // namespace platform

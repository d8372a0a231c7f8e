#pragma once

#include "platform/ComponentType.h"
#include "platform/audio/AudioClip.h"
#include "platform/data/DataIssues.h"
#include "platform/data/EnumNames.h"

#include <array>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace platform {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

template <>
struct EnumNames<Waveform> {
  static constexpr std::array<std::pair<Waveform, std::string_view>, 5> Names{{{Waveform::Sine, "sine"},
                                                                               {Waveform::Square, "square"},
                                                                               {Waveform::Triangle, "triangle"},
                                                                               {Waveform::Saw, "saw"},
                                                                               {Waveform::Noise, "noise"}}};
};

// Attack rises 0 to 1, decay falls to the sustain level, which holds until the release falls to
// 0 at the layer's end (seconds; sustain is a level 0..1).
struct ClipEnvelope {
  float attack = 0.005f;
  float decay = 0;
  float sustain = 1;
  float release = 0.02f;

  static auto Fields() {
    return std::tuple{Field{"attack", &ClipEnvelope::attack}, Field{"decay", &ClipEnvelope::decay},
                      Field{"sustain", &ClipEnvelope::sustain}, Field{"release", &ClipEnvelope::release}};
  }
  void Validate(DataIssues& issues) const;
};

// One voice of a recipe: a waveform whose frequency sweeps exponentially from `frequency` to
// `frequencyEnd` (0: no sweep) over the layer, shaped by its envelope, then filtered (one-pole
// low and high pass; 0: off), starting `start` seconds in and lasting `length` (0: to the end).
struct ClipLayer {
  Waveform wave = Waveform::Sine;
  float frequency = 440;
  float frequencyEnd = 0;
  float gain = 1;
  float start = 0;
  float length = 0;
  float lowPass = 0;
  float highPass = 0;
  ClipEnvelope envelope;

  static auto Fields() {
    return std::tuple{Field{"wave", &ClipLayer::wave, FieldUse::Required},
                      Field{"frequency", &ClipLayer::frequency},
                      Field{"frequencyEnd", &ClipLayer::frequencyEnd},
                      Field{"gain", &ClipLayer::gain},
                      Field{"start", &ClipLayer::start},
                      Field{"length", &ClipLayer::length},
                      Field{"lowPass", &ClipLayer::lowPass},
                      Field{"highPass", &ClipLayer::highPass},
                      Field{"envelope", &ClipLayer::envelope}};
  }
  void Validate(DataIssues& issues) const;
};

// A synthesised clip, the JSON form of `assets/sounds/<name>.json`:
//   {"duration": 0.25, "gain": 0.8, "seed": 7,
//    "layers": [{"wave": "sine", "frequency": 880, "frequencyEnd": 440, "gain": 0.6,
//                "envelope": {"attack": 0.002, "decay": 0.08, "sustain": 0.3, "release": 0.1}},
//               {"wave": "noise", "gain": 0.3, "lowPass": 3000, "length": 0.05}]}
// Layers are summed with their gains, times `gain`; a mix that would exceed a peak of 1 is
// scaled down to 1. Noise is seeded, so a recipe always renders the same samples.
struct ClipRecipe {
  static constexpr std::string_view TypeName = "ClipRecipe";

  float duration = 0;
  float gain = 1;
  unsigned seed = 1;
  std::vector<ClipLayer> layers;

  static auto Fields() {
    return std::tuple{Field{"duration", &ClipRecipe::duration, FieldUse::Required}, Field{"gain", &ClipRecipe::gain},
                      Field{"seed", &ClipRecipe::seed},
                      Field{"layers", &ClipRecipe::layers, FieldUse::Required | FieldUse::NonEmpty}};
  }
  void Validate(DataIssues& issues) const;

  std::vector<float> Render(int sampleRate = AudioClip::DefaultSampleRate) const;
};

}  // namespace platform

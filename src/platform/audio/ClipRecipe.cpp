/*
 * Checks sound recipes and renders them to samples. Render takes the layers one by one: each
 * sample comes from Wave, runs through the low pass and then the high pass, is scaled by the
 * layer's gain and envelope, and is added to a shared mix. The recipe's gain and the peak limit
 * are applied once all layers are in. All noise layers draw from one generator, so their order
 * affects the samples.
 */
#include "platform/audio/ClipRecipe.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

constexpr float MaxDuration = 30;  // seconds: a recipe is a short effect or a loop
constexpr float MaxFrequency = 20000;

// Where a layer is in its envelope, 0..1, at t seconds into a layer of `length` seconds.
float EnvelopeAt(const ClipEnvelope& e, float t, float length) {
  // With attack 0.1, decay 0.1, sustain 0.5, release 0.2 and length 1, the level is 0.5 at t 0.05,
  // 0.75 at 0.15 and 0.25 at 0.9. A zero attack or decay skips its branch, so neither is divided
  // by.
  const float releaseStart = std::max(0.0f, length - e.release);
  float level;
  if (t < e.attack)
    level = t / e.attack;
  else if (t < e.attack + e.decay)
    level = 1 - (1 - e.sustain) * (t - e.attack) / e.decay;
  else
    level = e.sustain;
  // Release multiplies the level reached so far, so a layer too short to finish its attack still
  // fades out.
  if (t >= releaseStart && e.release > 0) level *= std::max(0.0f, (length - t) / e.release);
  return level;
}

// A small seeded generator: the same recipe always gives the same noise.
struct Noise {
  // Must not be 0: the shifts and xors would then give 0 for ever. Render turns a zero seed into
  // 1.
  std::uint32_t state;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

float Wave(Waveform wave, double phase, Noise& noise) {
  const double cycle = phase - std::floor(phase);
  switch (wave) {
    case Waveform::Sine:
      return static_cast<float>(std::sin(2 * std::numbers::pi * cycle));
    case Waveform::Square:
      return cycle < 0.5 ? 1.0f : -1.0f;
    case Waveform::Triangle:
      // Rises from -1 at cycle 0 to 1 at 0.5, then falls back, passing 0 at 0.75.
      return static_cast<float>(cycle < 0.5 ? 4 * cycle - 1 : 3 - 4 * cycle);
    case Waveform::Saw:
      return static_cast<float>(2 * cycle - 1);
    case Waveform::Noise:
      return noise.Next();
  }
  return 0;
}

// One-pole filter coefficient for a cutoff frequency.
float PoleFor(float cutoff, int sampleRate) {
  // A cutoff of 3000 Hz at 44100 samples a second gives about 0.348; higher cutoffs come closer to
  // 1, where the filter follows its input exactly.
  return 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * cutoff / static_cast<float>(sampleRate));
}

}  // namespace

void ClipEnvelope::Validate(DataIssues& issues) const {
  if (attack < 0) issues.Add("attack", "must not be negative");
  if (decay < 0) issues.Add("decay", "must not be negative");
  if (release < 0) issues.Add("release", "must not be negative");
  if (sustain < 0 || sustain > 1) issues.Add("sustain", "must lie between 0 and 1");
}

void ClipLayer::Validate(DataIssues& issues) const {
  if (wave != Waveform::Noise && (frequency <= 0 || frequency > MaxFrequency))
    issues.Add("frequency", "must lie above 0 and at most 20000 Hz");
  if (frequencyEnd < 0 || frequencyEnd > MaxFrequency) issues.Add("frequencyEnd", "must lie between 0 and 20000 Hz");
  if (gain < 0 || gain > 1) issues.Add("gain", "must lie between 0 and 1");
  if (start < 0) issues.Add("start", "must not be negative");
  if (length < 0) issues.Add("length", "must not be negative");
  if (lowPass < 0) issues.Add("lowPass", "must not be negative (0: off)");
  if (highPass < 0) issues.Add("highPass", "must not be negative (0: off)");
}

void ClipRecipe::Validate(DataIssues& issues) const {
  // Written as a negated comparison so that NaN is refused too.
  if (!(duration > 0) || duration > MaxDuration) issues.Add("duration", "must lie above 0 and at most 30 seconds");
  if (gain < 0 || gain > 1) issues.Add("gain", "must lie between 0 and 1");
  for (std::size_t i = 0; i < layers.size(); ++i)
    if (layers[i].start >= duration && duration > 0)
      issues.Add("layers/" + std::to_string(i) + "/start", "starts after the clip's end");
}

std::vector<float> ClipRecipe::Render(int sampleRate) const {
  const auto total = static_cast<std::size_t>(std::lround(duration * static_cast<float>(sampleRate)));
  std::vector<float> mix(total, 0.0f);
  const float rate = static_cast<float>(sampleRate);
  Noise noise{seed ? seed : 1u};
  for (const ClipLayer& layer : layers) {
    // A layer is cut at the clip's end: start 0.8 and length 0.5 in a 1 second clip leave 0.2
    // seconds, and the release is timed to that shortened end.
    const float length = layer.length > 0 ? std::min(layer.length, duration - layer.start) : duration - layer.start;
    if (length <= 0) continue;
    const auto first = static_cast<std::size_t>(std::lround(layer.start * rate));
    // Start and length are rounded separately and can together pass the end: 10.5 samples each
    // make a total of 21, but round to 11 and 11. The limit of total minus first keeps mix[first +
    // i] in range.
    const auto count = std::min(total - std::min(first, total), static_cast<std::size_t>(std::lround(length * rate)));
    const float endFrequency = layer.frequencyEnd > 0 ? layer.frequencyEnd : layer.frequency;
    const double ratio = static_cast<double>(endFrequency) / layer.frequency;
    // A coefficient of 1 makes lowState equal the sample, which turns the low pass off without a
    // branch.
    const float low = layer.lowPass > 0 ? PoleFor(layer.lowPass, sampleRate) : 1.0f;
    const float high = layer.highPass > 0 ? PoleFor(layer.highPass, sampleRate) : 0.0f;
    double phase = 0;
    float lowState = 0, highState = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const float t = static_cast<float>(i) / rate;
      // Phase is summed step by step because the frequency changes during a sweep. Halfway from
      // 880 to 440 Hz the step uses about 622 Hz.
      float sample = Wave(layer.wave, phase, noise);
      // An exponential sweep sounds even to the ear: equal musical steps in equal time.
      phase += layer.frequency * std::pow(ratio, t / length) / rate;
      lowState += low * (sample - lowState);
      sample = lowState;
      if (layer.highPass > 0) {
        // The high pass is what remains after subtracting a low-passed copy.
        highState += high * (sample - highState);
        sample -= highState;
      }
      mix[first + i] += sample * layer.gain * EnvelopeAt(layer.envelope, t, length);
    }
  }
  float peak = 0;
  for (float& s : mix) {
    s *= gain;
    peak = std::max(peak, std::fabs(s));
  }
  // The peak is measured after the gain, so a mix peaking at 1.6 with gain 0.5 reaches 0.8 and is
  // left alone.
  if (peak > 1)
    for (float& s : mix) s /= peak;
  return mix;
}

}  // namespace platform

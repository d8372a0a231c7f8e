/*
 * Holds a clip's samples and works out its length and peak from them on each call.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace platform {

// A rate of zero or less becomes DefaultSampleRate, so Length never divides by zero.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name(std::move(name)), samples(std::move(samples)), sampleRate(sampleRate > 0 ? sampleRate : DefaultSampleRate) {}

float AudioClip::Length() const { return static_cast<float>(samples.size()) / static_cast<float>(sampleRate); }

float AudioClip::Peak() const {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

}  // namespace platform

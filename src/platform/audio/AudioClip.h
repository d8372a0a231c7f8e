#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

// A sound ready to play: mono samples in -1..1 at one sample rate, made once at load (from a
// recipe or a WAV file) and never changed, so back ends and voices can share it freely.
class AudioClip {
 public:
  static constexpr int DefaultSampleRate = 44100;

  AudioClip(std::string name, std::vector<float> samples, int sampleRate = DefaultSampleRate);

  const std::string& Name() const { return name; }
  std::span<const float> Samples() const { return samples; }
  int SampleRate() const { return sampleRate; }
  float Length() const;  // seconds
  float Peak() const;    // the largest magnitude of any sample

 private:
  std::string name;
  std::vector<float> samples;
  int sampleRate;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace platform

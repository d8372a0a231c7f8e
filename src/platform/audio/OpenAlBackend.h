#pragma once

#include "platform/audio/AudioBackend.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Playback through OpenAL Soft: one AL source per voice, one AL buffer per clip (made on first
// use), linear roll-off clamped at each voice's maximum distance, the listener gain as the
// global volume. AL types stay inside the .cpp.
class OpenAlBackend : public AudioBackend {
 public:
  // The default output device; null (with the reason in `error`) when none opens.
  static std::unique_ptr<OpenAlBackend> OpenDevice(std::string& error);
  // No device: the mix is rendered in EndFrame, exactly dt x 44100 frames of 16-bit stereo per
  // game second, into `file` (a temporary beside it until Finish). Null with `error` when the
  // loopback device or the file cannot be opened.
  static std::unique_ptr<OpenAlBackend> OpenLoopback(const std::filesystem::path& file, std::string& error);
  // Loopback into memory only (tests): RenderedFrames / RenderedSamples read it.
  static std::unique_ptr<OpenAlBackend> OpenLoopbackInMemory(std::string& error);

  static constexpr int OutputRate = 44100;

  ~OpenAlBackend() override;
  std::string_view Name() const override;

  // Loopback to a file: writes the WAV header and renames the file into place. Empty: done;
  // otherwise why not, and no file is left behind. Destroying an unfinished loopback removes
  // its temporary file.
  std::string Finish();
  // Loopback: interleaved stereo frames rendered so far (in memory), and their count.
  std::uint64_t RenderedFrames() const;
  const std::vector<std::int16_t>& RenderedSamples() const;

  VoiceId CreateVoice(std::string_view owner) override;
  void DestroyVoice(VoiceId voice) override;
  void SetClip(VoiceId voice, const AudioClip* clip) override;
  void Play(VoiceId voice) override;
  void Stop(VoiceId voice) override;
  void SetGain(VoiceId voice, float gain) override;
  void SetPitch(VoiceId voice, float pitch) override;
  void SetLooping(VoiceId voice, bool loop) override;
  void SetSpatial(VoiceId voice, bool spatial, float maxDistance) override;
  void SetPosition(VoiceId voice, Vector3 position) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetListener(Vector3 position, float gain) override;
  void EndFrame(float dt) override;
  void SetPaused(bool paused) override;

  struct State;

 private:
  explicit OpenAlBackend(std::unique_ptr<State> state);
  std::unique_ptr<State> state;
};

}  // namespace platform

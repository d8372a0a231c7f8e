#include "platform/audio/OpenAlBackend.h"

namespace platform {

struct OpenAlBackend::State {
  std::vector<std::int16_t> rendered;
};

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenDevice(std::string& error) {
  error = "not yet";
  return nullptr;
}
std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenLoopback(const std::filesystem::path&, std::string& error) {
  error = "not yet";
  return nullptr;
}
std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenLoopbackInMemory(std::string& error) {
  error = "not yet";
  return nullptr;
}
OpenAlBackend::OpenAlBackend(std::unique_ptr<State> s) : state(std::move(s)) {}
OpenAlBackend::~OpenAlBackend() = default;
std::string_view OpenAlBackend::Name() const { return "OpenAL"; }
std::string OpenAlBackend::Finish() { return "not yet"; }
std::uint64_t OpenAlBackend::RenderedFrames() const { return 0; }
const std::vector<std::int16_t>& OpenAlBackend::RenderedSamples() const { return state->rendered; }
VoiceId OpenAlBackend::CreateVoice(std::string_view) { return 0; }
void OpenAlBackend::DestroyVoice(VoiceId) {}
void OpenAlBackend::SetClip(VoiceId, const AudioClip*) {}
void OpenAlBackend::Play(VoiceId) {}
void OpenAlBackend::Stop(VoiceId) {}
void OpenAlBackend::SetGain(VoiceId, float) {}
void OpenAlBackend::SetPitch(VoiceId, float) {}
void OpenAlBackend::SetLooping(VoiceId, bool) {}
void OpenAlBackend::SetSpatial(VoiceId, bool, float) {}
void OpenAlBackend::SetPosition(VoiceId, Vector3) {}
bool OpenAlBackend::IsPlaying(VoiceId) const { return false; }
void OpenAlBackend::SetListener(Vector3, float) {}
void OpenAlBackend::EndFrame(float) {}

}  // namespace platform

/*
 * Plays clips through OpenAL, either on the default output device or on a loopback device that
 * renders only when asked. One State holds the device, context, voices and buffers; the open
 * functions fill it and return null with an error text when a step fails. Playback calls reach
 * their voice through Source, which makes this engine's context current and turns a voice index
 * into an AL source, 0 meaning silent. On loopback, EndFrame pulls the mix, converts it to 16-bit
 * and appends it to a file or to memory. Finish comes after the last frame and completes the file.
 */
#include "platform/audio/OpenAlBackend.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/WavFile.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>

namespace platform {

// Owns the AL objects and the output file. A half-built State is valid: the destructor skips a
// null device, context or file, so an open function cleans up just by dropping it.
struct OpenAlBackend::State {
  struct Voice {
    ALuint source = 0;
    // The slot is in use. It can be live with source 0 when AL had no source to give, so this
    // flag, not the source, decides whether the slot is free.
    bool live = false;
    bool spatial = false;
    // Gain and pitch start at 1, AL's default for a new source, so the cached values are right
    // before the first set.
    float gain = 1;  // as last set, so a one-shot that changes nothing costs no call
    float pitch = 1;
  };
  // Keyed by the clip's address and filled once: a clip must keep its address and samples while
  // this backend may still play it.
  struct Buffer {
    const AudioClip* clip;
    ALuint buffer;
  };

  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopback = false;
  std::string name;
  std::vector<Voice> voices;
  std::vector<Buffer> buffers;
  // Both stay null without the pause extension.
  LPALCDEVICEPAUSESOFT pauseDevice = nullptr;
  LPALCDEVICERESUMESOFT resumeDevice = nullptr;

  // Loopback: frames owed to game time, the block rendered into, and where the frames go.
  LPALCRENDERSAMPLESSOFT render = nullptr;
  // Between calls this is the fraction below one frame that EndFrame could not render yet.
  double owed = 0;
  std::vector<float> block;
  std::vector<std::int16_t> pcm;
  std::uint64_t frames = 0;
  bool inMemory = false;
  std::vector<std::int16_t> rendered;
  std::filesystem::path file;
  std::filesystem::path temporary;
  std::FILE* out = nullptr;
  // The first write failure. Later blocks are then not written, and Finish reports it.
  std::string writeError;

  // Releases in order of dependence: sources before buffers, because AL refuses to delete a buffer
  // still attached to a source, then the context, then the device.
  ~State() {
    Current();
    for (Voice& v : voices)
      if (v.live) alDeleteSources(1, &v.source);
    for (Buffer& b : buffers) alDeleteBuffers(1, &b.buffer);
    if (context) {
      // A context should not be current when it is destroyed.
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
    // Finish clears the pointer, so only an unfinished recording is closed and removed here.
    if (out) {
      std::fclose(out);
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
    }
  }

  // Finds the clip's buffer by address or makes it. The buffer is mono because AL positions only
  // mono sources in space.
  ALuint BufferFor(const AudioClip& clip) {
    for (const Buffer& b : buffers)
      if (b.clip == &clip) return b.buffer;
    // Once per clip, at its first play.
    std::vector<std::int16_t> pcm(clip.Samples().size());
    // Clamping first keeps the product within 16 bits: 0.5 gives 16383.5, rounded to 16384, and -1
    // gives -32767.
    for (std::size_t i = 0; i < pcm.size(); ++i)
      pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(clip.Samples()[i], -1.0f, 1.0f) * 32767.0f));
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // AL copies the samples, so the local vector may go out of scope afterwards.
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                 clip.SampleRate());
    buffers.push_back({&clip, buffer});
    return buffer;
  }

  // AL calls go to the current context: with two engines alive (tests), each makes its own
  // current before it speaks.
  void Current() const {
    if (context && alcGetCurrentContext() != context) alcMakeContextCurrent(context);
  }
  // Gives 0 for an index past the end, a destroyed slot or a voice that got no source; callers
  // take 0 as nothing to do. The context switch comes first so that the caller's next AL call
  // lands on this engine's source.
  ALuint Source(VoiceId voice) const {
    Current();
    return voice < voices.size() ? voices[voice].source : 0;
  }
};

namespace {

// Most frames rendered in one call. The float and 16-bit blocks are sized from it, 2048 x 2 = 4096
// samples each.
constexpr int LoopbackBlockFrames = 2048;

// Standard error goes nowhere while this lives.
class QuietStderr {
 public:
  // Works on the process's descriptor 2, so output from other threads is silenced too. The
  // duplicate keeps the real stream for the destructor.
  QuietStderr() : saved(fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0)) {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0) {
      // Text already buffered belongs to the real stream and must leave before the switch.
      std::fflush(stderr);
      dup2(null, STDERR_FILENO);
    }
    // Descriptor 2 now refers to /dev/null by itself, so this one is no longer needed.
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    if (saved < 0) return;
    // Flushed while still redirected, or text buffered meanwhile would appear after the restore.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
  }
  // A copy would restore and close the same saved descriptor twice.
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved;
};

// Every context speaks the same distance model: full gain at the listener, linear to silence at
// a source's maximum distance.
std::unique_ptr<OpenAlBackend::State> MakeContext(std::unique_ptr<OpenAlBackend::State> state, const ALCint* attributes,
                                                  std::string& error) {
  // Stored in the state before the checks, so that a context which cannot be made current is still
  // destroyed with it.
  state->context = alcCreateContext(state->device, attributes);
  if (!state->context || alcMakeContextCurrent(state->context) != ALC_TRUE) {
    error = "OpenAL: no context on the device";
    return nullptr;
  }
  alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
  if (alcIsExtensionPresent(state->device, "ALC_SOFT_pause_device")) {
    state->pauseDevice = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(state->device, "alcDevicePauseSOFT"));
    state->resumeDevice =
        reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(state->device, "alcDeviceResumeSOFT"));
  }
  return state;
}

std::unique_ptr<OpenAlBackend::State> OpenLoopbackState(std::string& error) {
  // Loopback is asked about with a null device, since no device exists before the loopback one is
  // opened.
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    error = "OpenAL: no loopback device (ALC_SOFT_loopback)";
    return nullptr;
  }
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto supported =
      reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  auto state = std::make_unique<OpenAlBackend::State>();
  // Opened only if all three entry points were found; otherwise the device stays null and the
  // error below covers both cases.
  state->device = open && supported && render ? open(nullptr) : nullptr;
  if (!state->device) {
    error = "OpenAL: the loopback device does not open";
    return nullptr;
  }
  // Float, turned into 16-bit here: the mixer's own 16-bit output is dithered, and silence must
  // stay exactly silent.
  if (!supported(state->device, OpenAlBackend::OutputRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    error = "OpenAL: the loopback device cannot render stereo at 44100 Hz";
    return nullptr;
  }
  state->loopback = true;
  state->render = render;
  state->name = "OpenAL loopback";
  state->block.resize(std::size_t{LoopbackBlockFrames} * 2);
  state->pcm.resize(std::size_t{LoopbackBlockFrames} * 2);
  // Plain stereo panning, the same on every machine: no HRTF, whatever the user's settings.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,
                               OpenAlBackend::OutputRate,
                               ALC_HRTF_SOFT,
                               ALC_FALSE,
                               0};
  return MakeContext(std::move(state), attributes, error);
}

}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenDevice(std::string& error) {
  auto state = std::make_unique<State>();
  {
    // The system's sound libraries print their own complaints when there is no sound card;
    // the one line the program logs says it all.
    QuietStderr quiet;
    state->device = alcOpenDevice(nullptr);
  }
  if (!state->device) {
    error = "no audio device";
    return nullptr;
  }
  const ALCchar* deviceName = alcGetString(state->device, ALC_DEVICE_SPECIFIER);
  state->name = fmt::format("OpenAL on {}", deviceName ? deviceName : "the default device");
  // MakeContext takes the state over; on failure it has already been destroyed and its device
  // closed.
  state = MakeContext(std::move(state), nullptr, error);
  if (!state) return nullptr;
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(state)));
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenLoopback(const std::filesystem::path& file, std::string& error) {
  auto state = OpenLoopbackState(error);
  if (!state) return nullptr;
  state->file = file;
  // The suffix goes after the whole name, run.wav becoming run.wav.part, in the same folder, so
  // the rename in Finish stays within one directory.
  state->temporary = file;
  state->temporary += ".part";
  state->out = std::fopen(state->temporary.c_str(), "wb");
  if (!state->out) {
    error = fmt::format("cannot write {}: {}", state->temporary.string(), std::strerror(errno));
    return nullptr;
  }
  // The real header goes in at Finish, once the length is known.
  const auto header = WavFile::Header(0, 2, OutputRate);
  // The placeholder reserves the 44 header bytes so samples start in the right place. A failure
  // here does not stop the run; it waits in writeError.
  if (std::fwrite(header.data(), 1, header.size(), state->out) != header.size())
    state->writeError = std::strerror(errno);
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(state)));
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenLoopbackInMemory(std::string& error) {
  auto state = OpenLoopbackState(error);
  if (!state) return nullptr;
  state->inMemory = true;
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(state)));
}

OpenAlBackend::OpenAlBackend(std::unique_ptr<State> s) : state(std::move(s)) {}
OpenAlBackend::~OpenAlBackend() = default;

std::string_view OpenAlBackend::Name() const { return state->name; }

std::string OpenAlBackend::Finish() {
  if (!state->out) return state->inMemory ? std::string() : "the sound file was finished already";
  std::string error = state->writeError;
  // The WAV sizes are 32-bit: about six and a half hours of stereo at 44.1 kHz.
  constexpr std::uint64_t maxFrames = (std::numeric_limits<std::uint32_t>::max() - 36) / 4;
  // Each stereo frame takes 4 bytes and the RIFF size counts 36 header bytes more, so 1073741814
  // frames are the most that fit in 32 bits.
  if (error.empty() && state->frames > maxFrames) error = "the run is too long for a WAV file";
  if (error.empty()) {
    const auto header = WavFile::Header(static_cast<std::uint32_t>(state->frames), 2, OutputRate);
    if (std::fseek(state->out, 0, SEEK_SET) != 0 ||
        std::fwrite(header.data(), 1, header.size(), state->out) != header.size() || std::fflush(state->out) != 0)
      error = std::strerror(errno);
  }
  // Closing can still fail on delayed writes, so its result counts too. An earlier error is kept,
  // being nearer the cause.
  if (std::fclose(state->out) != 0 && error.empty()) error = std::strerror(errno);
  state->out = nullptr;
  std::error_code ec;
  // Renamed only after a clean close, so the final name never shows a half-written recording.
  if (error.empty()) {
    std::filesystem::rename(state->temporary, state->file, ec);
    if (ec) error = ec.message();
  }
  if (!error.empty()) {
    std::filesystem::remove(state->temporary, ec);
    return fmt::format("cannot write {}: {}", state->file.string(), error);
  }
  return {};
}

std::uint64_t OpenAlBackend::RenderedFrames() const { return state->frames; }
// Filled only when rendering to memory, whereas the frame count runs in both loopback modes.
const std::vector<std::int16_t>& OpenAlBackend::RenderedSamples() const { return state->rendered; }

VoiceId OpenAlBackend::CreateVoice(std::string_view) {
  state->Current();
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) source = 0;  // out of sources: this voice stays silent
  if (source) {
    // With a reference distance of 0 the linear model gives 1 - distance / maximum: at 5 units of
    // 20 the gain is 0.75. The next two settings start the voice non-spatial, at the listener and
    // without roll-off.
    alSourcef(source, AL_REFERENCE_DISTANCE, 0.0f);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
  }
  // The first free slot is reused, so an id must not be used after DestroyVoice: it may already
  // name another voice.
  for (VoiceId id = 0; id < state->voices.size(); ++id)
    if (!state->voices[id].live) {
      state->voices[id] = {source, true};
      return id;
    }
  state->voices.push_back({source, true});
  return static_cast<VoiceId>(state->voices.size() - 1);
}

void OpenAlBackend::DestroyVoice(VoiceId voice) {
  if (voice >= state->voices.size() || !state->voices[voice].live) return;
  State::Voice& v = state->voices[voice];
  if (v.source) alDeleteSources(1, &v.source);
  // Frees the slot without shrinking the vector, which keeps the other ids valid.
  v = {};
}

void OpenAlBackend::SetClip(VoiceId voice, const AudioClip* clip) {
  const ALuint source = state->Source(voice);
  if (!source) return;
  // AL rejects a buffer change on a playing source. A null or empty clip detaches the buffer, and
  // the new clip sounds only after Play.
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, clip && !clip->Samples().empty() ? static_cast<ALint>(state->BufferFor(*clip)) : 0);
}

void OpenAlBackend::Play(VoiceId voice) {
  // Playing a source that already plays restarts it from the beginning.
  if (const ALuint source = state->Source(voice)) alSourcePlay(source);
}

void OpenAlBackend::Stop(VoiceId voice) {
  if (const ALuint source = state->Source(voice)) alSourceStop(source);
}

void OpenAlBackend::SetGain(VoiceId voice, float gain) {
  const ALuint source = state->Source(voice);
  if (!source || state->voices[voice].gain == gain) return;
  state->voices[voice].gain = gain;
  alSourcef(source, AL_GAIN, gain);
}

void OpenAlBackend::SetPitch(VoiceId voice, float pitch) {
  const ALuint source = state->Source(voice);
  if (!source || state->voices[voice].pitch == pitch) return;
  state->voices[voice].pitch = pitch;
  alSourcef(source, AL_PITCH, pitch);
}

void OpenAlBackend::SetLooping(VoiceId voice, bool loop) {
  if (const ALuint source = state->Source(voice)) alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlBackend::SetSpatial(VoiceId voice, bool spatial, float maxDistance) {
  const ALuint source = state->Source(voice);
  if (!source) return;
  state->voices[voice].spatial = spatial;
  // A spatial voice without a positive maximum is still panned by position but does not fade with
  // distance.
  const bool rollOff = spatial && maxDistance > 0;
  alSourcei(source, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
  alSourcef(source, AL_ROLLOFF_FACTOR, rollOff ? 1.0f : 0.0f);
  if (rollOff) alSourcef(source, AL_MAX_DISTANCE, maxDistance);
  // The position is now relative to the listener, so an old world position would pan the voice;
  // the origin centres it.
  if (!spatial) alSource3f(source, AL_POSITION, 0, 0, 0);
}

void OpenAlBackend::SetPosition(VoiceId voice, Vector3 position) {
  const ALuint source = state->Source(voice);
  // Ignored for a non-spatial voice, which must stay at the listener.
  if (source && state->voices[voice].spatial) alSource3f(source, AL_POSITION, position.x, position.y, position.z);
}

bool OpenAlBackend::IsPlaying(VoiceId voice) const {
  const ALuint source = state->Source(voice);
  if (!source) return false;
  ALint playing = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &playing);
  return playing == AL_PLAYING;
}

void OpenAlBackend::SetListener(Vector3 position, float gain) {
  state->Current();
  // Only the position moves; the listener keeps AL's default orientation, looking along negative
  // z.
  alListener3f(AL_POSITION, position.x, position.y, position.z);
  alListenerf(AL_GAIN, gain);
}

void OpenAlBackend::EndFrame(float dt) {
  if (!state->loopback || dt <= 0) return;
  // The remainder carries over so that rounding does not drift: dt = 1/64 is 689.0625 frames, so
  // 689 are rendered each time and the sixteenth call renders 690.
  state->owed += static_cast<double>(dt) * OutputRate;
  auto frames = static_cast<std::uint64_t>(state->owed);
  state->owed -= static_cast<double>(frames);
  // Long frames go out in blocks: 5000 frames become 2048, 2048 and 904.
  while (frames > 0) {
    state->Current();
    const auto now = static_cast<ALCsizei>(std::min<std::uint64_t>(frames, LoopbackBlockFrames));
    state->render(state->device, state->block.data(), now);
    const std::size_t samples = static_cast<std::size_t>(now) * 2;
    // Voices adding up can pass full scale. Clamping makes 1.4 come out as 32767 instead of
    // wrapping to a negative sample.
    for (std::size_t i = 0; i < samples; ++i)
      state->pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(state->block[i], -1.0f, 1.0f) * 32767.0f));
    if (state->inMemory) {
      state->rendered.insert(state->rendered.end(), state->pcm.begin(), state->pcm.begin() + samples);
    } else if (state->out && state->writeError.empty() &&
               std::fwrite(state->pcm.data(), sizeof(std::int16_t), samples, state->out) != samples) {
      state->writeError = std::strerror(errno);
    }
    // Counted even after a failed write, so the count keeps following game time.
    state->frames += static_cast<std::uint64_t>(now);
    frames -= static_cast<std::uint64_t>(now);
  }
}

void OpenAlBackend::SetPaused(bool paused) {
  if (state->loopback) return;  // no frames, no samples: it holds by itself
  // Without the extension neither call is made and the device simply plays on.
  if (paused && state->pauseDevice) state->pauseDevice(state->device);
  if (!paused && state->resumeDevice) state->resumeDevice(state->device);
}

}  // namespace platform

/*
 * Plays clips through SDL_mixer and hands out voices that callers use to steer a running sound.
 * Open brings up the mixer, falling back to the dummy driver, and registers the device as the
 * current one. Play asks ChunkFor for a decoded copy at the wanted pitch, starts it on a channel
 * and stamps that channel with a new generation. Later calls check the voice's generation first,
 * so a stale voice cannot touch a newer sound. Decoded copies stay cached until CollectGarbage
 * finds their clip gone or the device closes.
 */
#include "platform/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include <cstdarg>
#include <cstdio>

#include <dlfcn.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace eng {

namespace {

// Set at the end of a successful Open and cleared by the device's destructor; it does not own the
// device.
AudioDevice* current = nullptr;

// The SDL mixer device.
class MixerAudioDevice final : public AudioDevice {
 public:
  ~MixerAudioDevice() override;
  const std::string& Driver() const override { return driver_; }
  int Frequency() const override { return frequency_; }
  Voice Play(const std::shared_ptr<const AudioClip>& clip, bool loop, float pitch) override;
  void Stop(const Voice& voice) override;
  void Pause(const Voice& voice) override;
  void Resume(const Voice& voice) override;
  bool IsPlaying(const Voice& voice) const override;
  void SetVolumeAndPan(const Voice& voice, float volume, float pan) override;
  void SetFocusPaused(bool paused) override;
  bool IsFocusPaused() const override { return focusPaused_; }
  void CollectGarbage() override;
  std::size_t DecodedCount() const override { return chunks_.size(); }

  Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip, float pitch);
  bool Owns(const Voice& voice) const;

  // One decoded copy of a clip at one pitch. The weak pointer lets the clip die while its copy is
  // still cached, which is how CollectGarbage knows what to free.
  struct Decoded {
    std::weak_ptr<const AudioClip> clip;
    float pitch = 1.0f;
    Mix_Chunk* chunk = nullptr;
    std::vector<std::uint8_t> resampled;  // backing store of pitched copies
  };
  std::string driver_;
  int frequency_ = 0;
  int channels_ = 0;
  std::uint16_t format_ = 0;
  bool focusPaused_ = false;
  // Channels to resume when focus returns. Those already paused when focus was lost are not listed
  // and so stay paused.
  std::vector<int> pausedByFocus_;
  // Keyed by clip address, with one entry per pitch. An address can be reused after a clip is
  // freed, so a lookup must also compare the weak pointer.
  std::unordered_multimap<const AudioClip*, Decoded> chunks_;
  std::vector<Mix_Chunk*> channelChunk_;  // what each channel plays
  // The generation of the latest play on each channel. 0 means none yet, as nextGeneration_ starts
  // at 1.
  std::vector<std::uint64_t> channelGeneration_;
  std::uint64_t nextGeneration_ = 1;
};

class NullAudioDevice final : public AudioDevice {
 public:
  const std::string& Driver() const override { return driver_; }
  int Frequency() const override { return 0; }
  Voice Play(const std::shared_ptr<const AudioClip>&, bool, float) override { return {}; }
  void Stop(const Voice&) override {}
  void Pause(const Voice&) override {}
  void Resume(const Voice&) override {}
  bool IsPlaying(const Voice&) const override { return false; }
  void SetVolumeAndPan(const Voice&, float, float) override {}
  void SetFocusPaused(bool paused) override { focusPaused_ = paused; }
  bool IsFocusPaused() const override { return focusPaused_; }
  void CollectGarbage() override {}
  std::size_t DecodedCount() const override { return 0; }

 private:
  std::string driver_ = "null";
  bool focusPaused_ = false;
};


// libasound prints its own errors to stderr while SDL probes for a card (eight
// lines on a machine without one). They go to the log instead, shown with
// --verbose; the line that tells the user what happened is ours.
void AlsaToLog(const char* file, int line, const char* function, int err, const char* fmt, ...) {
  // Longer messages are cut to 511 characters by vsnprintf.
  char text[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  LogInfo(std::string("audio: ALSA ") + (function ? function : "") + ": " + text + (err ? " (" + std::to_string(err) + ")" : "") +
          " [" + (file ? file : "") + ":" + std::to_string(line) + "]");
}

// Must run before SDL first probes for a card, or the probe's errors would still reach stderr.
// Later calls do nothing.
void QuietSoundLibraries() {
  static bool done = false;
  if (done) return;
  done = true;
  // SDL routes its own messages to the log too.
  SDL_LogSetOutputFunction(
      [](void*, int, SDL_LogPriority, const char* message) { LogInfo(std::string("audio: SDL: ") + message); }, nullptr);
  // The same library instance SDL loads when it probes ALSA; kept loaded so that
  // the handler stays in place.
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&AlsaToLog);
}

// On failure the audio subsystem is shut down again, so that a second call initialises it afresh
// and can pick another driver.
bool OpenMixer(const AudioDeviceOptions& o, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  if (Mix_OpenAudio(o.frequency, AUDIO_S16SYS, o.channels, o.chunkSize) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(const AudioDeviceOptions& options) {
  if (current) {
    LogError("audio: the device is already open");
    return nullptr;
  }
  QuietSoundLibraries();
  std::string error;
  if (!OpenMixer(options, error)) {
    const char* forced = std::getenv("SDL_AUDIODRIVER");
    std::string warning = "audio: no sound device (" + error + "); the game runs without sound";
    LogWarning(warning);
    // Shown by default: plain warnings reach the terminal only with --verbose.
    if (!LogVerbose()) std::fprintf(stderr, "longshot: %s\n", warning.c_str());
    // A driver named in the environment is not replaced by the dummy one: if it fails, Open fails.
    if (forced && *forced) {
      LogError("audio: the driver '" + std::string(forced) + "' named by SDL_AUDIODRIVER does not open: " + error);
      return nullptr;
    }
    // SDL reads this hint when the audio subsystem is initialised, so it has to be set before the
    // second OpenMixer.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (!OpenMixer(options, error)) {
      LogError("audio: even the dummy driver does not open: " + error);
      return nullptr;
    }
  }
  // SDL_mixer marks a paused channel with the tick count of the pause, so a pause
  // within SDL's first millisecond would not hold.
  while (SDL_GetTicks64() == 0) SDL_Delay(1);
  auto d = std::make_unique<MixerAudioDevice>();
  d->driver_ = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
  int channels = 0;
  // Reads back what the mixer really runs at, which can differ from the options. ChunkFor needs
  // the real format and channel count to walk decoded samples.
  Mix_QuerySpec(&d->frequency_, &d->format_, &channels);
  d->channels_ = channels;
  int allocated = Mix_AllocateChannels(std::max(1, options.mixChannels));
  // Both tables are sized by the number of channels the mixer granted, and are indexed by channel
  // number.
  d->channelChunk_.assign(static_cast<std::size_t>(allocated), nullptr);
  d->channelGeneration_.assign(static_cast<std::size_t>(allocated), 0);
  current = d.get();
  return d;
}

AudioDevice* AudioDevice::Current() { return current; }

std::unique_ptr<AudioDevice> CreateNullAudioDevice() { return std::make_unique<NullAudioDevice>(); }

// The order matters: channels are halted before their chunks are freed, and the resampled buffers
// go only after the chunks that point into them. The mixer closes last.
MixerAudioDevice::~MixerAudioDevice() {
  Mix_HaltChannel(-1);
  for (auto& [key, d] : chunks_) Mix_FreeChunk(d.chunk);
  chunks_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (current == this) current = nullptr;
}

// Finds or creates the decoded copy for this clip and pitch. A pitched copy is made from the
// unpitched one, which the recursive call decodes and caches first. Returns null if the clip
// cannot be decoded.
Mix_Chunk* MixerAudioDevice::ChunkFor(const std::shared_ptr<const AudioClip>& clip, float pitch) {
  auto range = chunks_.equal_range(clip.get());
  for (auto it = range.first; it != range.second; ++it)
    if (it->second.clip.lock() == clip && it->second.pitch == pitch) return it->second.chunk;
  Decoded d;
  d.clip = clip;
  d.pitch = pitch;
  if (pitch == 1.0f) {
    // The stream reads straight from the clip's bytes without copying them. The 1 passed below
    // makes the loader close the stream, on failure as well.
    SDL_RWops* rw = SDL_RWFromConstMem(clip->bytes.data(), static_cast<int>(clip->bytes.size()));
    d.chunk = Mix_LoadWAV_RW(rw, 1);
    if (!d.chunk) {
      LogError("sound " + clip->source + ": cannot decode for playback: " + Mix_GetError());
      return nullptr;
    }
  } else {
    // The mixer has no pitch control: play a copy resampled to the new rate.
    Mix_Chunk* base = ChunkFor(clip, 1.0f);
    // The resampler handles only signed 16-bit samples in native byte order; for other formats the
    // sound plays at its normal pitch.
    if (!base || format_ != AUDIO_S16SYS || channels_ <= 0) return base;
    const auto* src = reinterpret_cast<const std::int16_t*>(base->abuf);
    std::size_t frames = base->alen / (sizeof(std::int16_t) * static_cast<std::size_t>(channels_));
    // A higher pitch means fewer frames: 1000 frames become 500 at pitch 2 and 2000 at pitch 0.5.
    auto outFrames = static_cast<std::size_t>(static_cast<double>(frames) / pitch);
    d.resampled.resize(outFrames * static_cast<std::size_t>(channels_) * sizeof(std::int16_t));
    auto* dst = reinterpret_cast<std::int16_t*>(d.resampled.data());
    for (std::size_t i = 0; i < outFrames; ++i) {
      // Linear interpolation between neighbouring source frames. At pitch 1.5, output frame 1
      // falls at 1.5, halfway between frames 1 and 2. The clamps keep both indices on the last
      // frame at the end; an empty source never enters the loop.
      double pos = static_cast<double>(i) * pitch;
      auto i0 = std::min(static_cast<std::size_t>(pos), frames - 1);
      std::size_t i1 = std::min(i0 + 1, frames - 1);
      double f = pos - static_cast<double>(i0);
      for (int c = 0; c < channels_; ++c) {
        double a = src[i0 * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(c)];
        double b = src[i1 * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(c)];
        dst[i * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(c)] = static_cast<std::int16_t>(a + (b - a) * f);
      }
    }
    // The chunk refers to this buffer instead of copying it, so the buffer must live as long as
    // the chunk.
    d.chunk = Mix_QuickLoad_RAW(d.resampled.data(), static_cast<Uint32>(d.resampled.size()));
    if (!d.chunk) return base;
  }
  Mix_Chunk* chunk = d.chunk;
  // Moving the vector keeps its heap buffer, so the chunk's pointer into it stays valid.
  chunks_.emplace(clip.get(), std::move(d));
  return chunk;
}

Voice MixerAudioDevice::Play(const std::shared_ptr<const AudioClip>& clip, bool loop, float pitch) {
  if (!clip || clip->bytes.empty()) return {};
  pitch = std::clamp(pitch, 0.05f, 8.0f);
  // Pitches within 0.001 of 1 share the plain decoded copy, which saves a resampled one for an
  // inaudible difference.
  Mix_Chunk* chunk = ChunkFor(clip, std::abs(pitch - 1.0f) < 1e-3f ? 1.0f : pitch);
  if (!chunk) return {};
  // The first -1 takes any free channel; a loop count of -1 repeats forever and 0 plays once.
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 || static_cast<std::size_t>(channel) >= channelChunk_.size()) {
    LogWarning("audio: no free channel for " + clip->name);
    if (channel >= 0) Mix_HaltChannel(channel);
    return {};
  }
  auto index = static_cast<std::size_t>(channel);
  channelChunk_[index] = chunk;
  // A new generation makes every earlier voice on this channel stale.
  channelGeneration_[index] = nextGeneration_++;
  // A sound started while focus is lost is held at once and listed, so that it begins when focus
  // returns.
  if (focusPaused_) {
    Mix_Pause(channel);
    pausedByFocus_.push_back(channel);
  }
  return Voice{channel, channelGeneration_[index]};
}

// If voice {3, 7} has ended and channel 3 was given out again as generation 12, the old voice no
// longer matches and calls with it are ignored.
bool MixerAudioDevice::Owns(const Voice& v) const {
  return v.channel >= 0 && static_cast<std::size_t>(v.channel) < channelGeneration_.size() &&
         channelGeneration_[static_cast<std::size_t>(v.channel)] == v.generation;
}

void MixerAudioDevice::Stop(const Voice& voice) {
  if (Owns(voice)) Mix_HaltChannel(voice.channel);
}
void MixerAudioDevice::Pause(const Voice& voice) {
  if (Owns(voice)) Mix_Pause(voice.channel);
}
void MixerAudioDevice::Resume(const Voice& voice) {
  if (Owns(voice) && !focusPaused_) Mix_Resume(voice.channel);
}
// Mix_Playing also counts paused channels, so a paused voice still reads as playing.
bool MixerAudioDevice::IsPlaying(const Voice& voice) const { return Owns(voice) && Mix_Playing(voice.channel) != 0; }

void MixerAudioDevice::SetVolumeAndPan(const Voice& voice, float volume, float pan) {
  if (!Owns(voice)) return;
  int channel = voice.channel;
  // MIX_MAX_VOLUME is 128, so a volume of 0.5 sets 64.
  Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  pan = std::clamp(pan, -1.0f, 1.0f);
  // Equal-power curve scaled so that a centred sound keeps its full volume.
  float angle = (pan + 1.0f) * 0.25f * 3.14159265f;
  // Pan 0 gives an angle of 45 degrees, where both gains are 0.707 and scale to 255. At pan 1 the
  // left side falls to 0 and the right is capped at 255.
  auto side = [](float gain) { return static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, gain * 1.41421356f))); };
  Mix_SetPanning(channel, side(std::cos(angle)), side(std::sin(angle)));
}

void MixerAudioDevice::SetFocusPaused(bool paused) {
  // Without this check a second pause would clear the list, find every channel already paused, and
  // leave nothing to resume.
  if (paused == focusPaused_) return;
  focusPaused_ = paused;
  if (paused) {
    pausedByFocus_.clear();
    for (int c = 0; c < static_cast<int>(channelChunk_.size()); ++c)
      if (Mix_Playing(c) && !Mix_Paused(c)) {
        Mix_Pause(c);
        pausedByFocus_.push_back(c);
      }
  } else {
    for (int c : pausedByFocus_) Mix_Resume(c);
    pausedByFocus_.clear();
  }
}

void MixerAudioDevice::CollectGarbage() {
  for (auto it = chunks_.begin(); it != chunks_.end();) {
    if (!it->second.clip.expired()) {
      ++it;
      continue;
    }
    Mix_Chunk* chunk = it->second.chunk;
    // Any channel last given this chunk is halted before the memory goes. Clearing the entry keeps
    // a later chunk at the same address from matching it.
    for (std::size_t c = 0; c < channelChunk_.size(); ++c)
      if (channelChunk_[c] == chunk) {
        Mix_HaltChannel(static_cast<int>(c));
        channelChunk_[c] = nullptr;
      }
    Mix_FreeChunk(chunk);
    it = chunks_.erase(it);
  }
}

}  // namespace eng

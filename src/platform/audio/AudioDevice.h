#pragma once
// The audio device (SDL2_mixer). One per process, opened by the host in
// windowed runs; headless runs have the null device; AudioSource and PlayClipAtPoint work without it (they
// keep their playing state on a virtual clock and make no sound).
//
// Without a sound card the device falls back in-process to SDL's dummy driver,
// which mixes into nothing; SDL_AUDIODRIVER is honoured when set (the "disk"
// driver writes the mix to a file, which tests read).
//
// The device owns the decoded copies of clips (created on first play, freed
// when the clip is gone or the device closes). Main thread only.
#include <cstdint>
#include <memory>
#include <string>

namespace eng {

struct AudioClip;

// One play of a clip on a mixer channel. A channel is reused once its sound
// ends; the generation tells a later play on it from this one.
struct Voice {
  int channel = -1;
  std::uint64_t generation = 0;
  explicit operator bool() const { return channel >= 0; }
};

struct AudioDeviceOptions {
  int frequency = 44100;
  int channels = 2;
  int chunkSize = 1024;
  int mixChannels = 32;
};

// The interface between audio sources and a sound card. Two implementations
// exist: the SDL mixer device (Open) and the null device of headless runs
// (CreateNullAudioDevice), which plays nothing and is never Current, so that
// sources keep their playing state on the virtual clock as with no device.
class AudioDevice {
 public:
  // The SDL mixer device; null (logged) only when even the dummy driver cannot open.
  static std::unique_ptr<AudioDevice> Open(const AudioDeviceOptions& options = {});
  // The open mixer device, or null.
  static AudioDevice* Current();
  virtual ~AudioDevice() = default;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // "null", or SDL's audio driver ("dummy" without a sound card).
  virtual const std::string& Driver() const = 0;
  bool IsDummy() const { return Driver() == "dummy"; }
  virtual int Frequency() const = 0;

  // Starts the clip on a free mixer channel, resampled for `pitch` (1 = as is).
  // An empty voice when no channel is free or the clip cannot be decoded.
  // Calls with a voice whose channel has since been reused do nothing.
  virtual Voice Play(const std::shared_ptr<const AudioClip>& clip, bool loop, float pitch) = 0;
  virtual void Stop(const Voice& voice) = 0;
  virtual void Pause(const Voice& voice) = 0;
  virtual void Resume(const Voice& voice) = 0;
  virtual bool IsPlaying(const Voice& voice) const = 0;
  // volume 0..1; pan -1 (left) .. 1 (right).
  virtual void SetVolumeAndPan(const Voice& voice, float volume, float pan) = 0;
  // Pauses every channel (window focus lost) or resumes those it paused.
  virtual void SetFocusPaused(bool paused) = 0;
  virtual bool IsFocusPaused() const = 0;
  // Frees decoded copies of clips that are gone.
  virtual void CollectGarbage() = 0;
  virtual std::size_t DecodedCount() const = 0;

 protected:
  AudioDevice() = default;
};

std::unique_ptr<AudioDevice> CreateNullAudioDevice();

}  // namespace eng

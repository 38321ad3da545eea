#pragma once
// The audio device (SDL2_mixer). One per process, opened by the desktop backend
// and absent headless; AudioSource and PlayClipAtPoint work without it (they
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
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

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

class AudioDevice {
 public:
  // Null (logged) only when even the dummy driver cannot open.
  static std::unique_ptr<AudioDevice> Open(const AudioDeviceOptions& options = {});
  // The open device, or null.
  static AudioDevice* Current();
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  const std::string& Driver() const { return driver_; }
  bool IsDummy() const { return driver_ == "dummy"; }
  int Frequency() const { return frequency_; }

  // Starts the clip on a free mixer channel, resampled for `pitch` (1 = as is).
  // An empty voice when no channel is free or the clip cannot be decoded.
  // Calls with a voice whose channel has since been reused do nothing.
  Voice Play(const std::shared_ptr<const AudioClip>& clip, bool loop, float pitch);
  void Stop(const Voice& voice);
  void Pause(const Voice& voice);
  void Resume(const Voice& voice);
  bool IsPlaying(const Voice& voice) const;
  // volume 0..1; pan -1 (left) .. 1 (right).
  void SetVolumeAndPan(const Voice& voice, float volume, float pan);
  // Pauses every channel (window focus lost) or resumes those it paused.
  void SetFocusPaused(bool paused);
  bool IsFocusPaused() const { return focusPaused_; }
  // Frees decoded copies of clips that are gone.
  void CollectGarbage();
  std::size_t DecodedCount() const { return chunks_.size(); }

 private:
  AudioDevice() = default;
  Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip, float pitch);
  bool Owns(const Voice& voice) const;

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
  std::vector<int> pausedByFocus_;
  std::unordered_multimap<const AudioClip*, Decoded> chunks_;
  std::vector<Mix_Chunk*> channelChunk_;  // what each channel plays
  std::vector<std::uint64_t> channelGeneration_;
  std::uint64_t nextGeneration_ = 1;
};

}  // namespace eng

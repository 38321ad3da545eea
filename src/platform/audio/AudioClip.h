#pragma once
// Sound clips: the encoded bytes of a WAV or OGG file with the facts read from
// its header (length, rate, channels), so that clips are valid headless too. The
// audio device decodes a clip for playback on first use (see AudioDevice).
//
// Clips are found by resource path without extension ("Sounds/Global/G_TouchEnd",
// from a .wav or .ogg) or by bare clip name once loaded by path or preloaded.
// Cached for the process; a missing or broken file logs once and reads as null.
// Main thread only.
#include <memory>
#include <optional>
#include <string>

namespace eng {

struct AudioClip {
  std::string name;          // the file name without extension
  std::string source;        // the file it came from
  std::string bytes;         // encoded file contents
  float lengthSeconds = 0.0f;
  int frequency = 0;
  int channels = 0;
};

// Reads the header facts of WAV (PCM) or Ogg Vorbis bytes; nullopt (logged,
// naming `source` and what was wrong) when they are neither.
std::optional<AudioClip> ParseAudioClip(std::string bytes, const std::string& source);

std::shared_ptr<const AudioClip> LoadAudioClip(const std::string& pathOrName);
int PreloadAudioFolder(const std::string& folder);
void ClearAudioClipCache();

}  // namespace eng

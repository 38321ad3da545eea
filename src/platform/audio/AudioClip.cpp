/*
 * Builds AudioClip values from WAV or Ogg Vorbis data by reading only the header facts; the
 * samples stay encoded in the clip. LoadAudioClip goes through the shared cache, and its loader
 * resolves the path, reads the file and passes the bytes to ParseAudioClip. That function picks a
 * parser by the first four bytes. Both parsers read clip.bytes and fill in the same clip, so the
 * bytes must be in place before they run.
 */
#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <cstring>

#include "platform/core/AppFacts.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/core/ResourceCache.h"
#include "platform/core/Resources.h"
#include "platform/core/Services.h"

namespace eng {

namespace {

// Builds the little-endian value byte by byte, so neither host byte order nor alignment matters.
// The casts to unsigned char keep bytes from 0x80 up from being sign-extended. There is no range
// check: the caller must make sure that at + 4 is within the string.
std::uint32_t U32(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t U16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// Walks the chunks in file order and returns at the first data chunk, so the 'fmt ' chunk has to
// come before it. Chunks with other ids are skipped.
bool ParseWav(AudioClip& clip, std::string& error) {
  const std::string& b = clip.bytes;
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
    error = "no RIFF/WAVE header";
    return false;
  }
  std::size_t at = 12;
  int bitsPerSample = 0, format = 0;
  bool haveFormat = false;
  while (at + 8 <= b.size()) {
    std::string id = b.substr(at, 4);
    std::uint32_t size = U32(b, at + 4);
    std::size_t body = at + 8;
    // The loop condition keeps body within the file, so this subtraction cannot wrap.
    if (size > b.size() - body) {
      // Some writers leave a streaming size in the data chunk: take what is there.
      if (id != "data") {
        error = "chunk '" + id + "' runs past the end of the file";
        return false;
      }
      size = static_cast<std::uint32_t>(b.size() - body);
    }
    // The fields read here end at byte 16 of the chunk, hence the minimum size.
    if (id == "fmt " && size >= 16) {
      format = U16(b, body);
      clip.channels = U16(b, body + 2);
      clip.frequency = static_cast<int>(U32(b, body + 4));
      bitsPerSample = U16(b, body + 14);
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat || clip.channels <= 0 || clip.frequency <= 0 || bitsPerSample <= 0) {
        error = "data before a valid 'fmt ' chunk";
        return false;
      }
      if (format != 1 && format != 3) {
        error = "unsupported sample format " + std::to_string(format) + " (PCM or float expected)";
        return false;
      }
      // 16-bit stereo gives 2 * 16 / 8 = 4 bytes per frame, so 176400 bytes at 44100 Hz last 1
      // second.
      double frameBytes = static_cast<double>(clip.channels) * bitsPerSample / 8.0;
      clip.lengthSeconds = static_cast<float>(size / frameBytes / clip.frequency);
      return true;
    }
    // RIFF pads chunks to an even length without counting the pad byte: a size of 5 moves on by 6.
    at = body + size + (size & 1u);
  }
  error = "no 'data' chunk";
  return false;
}

bool ParseOgg(AudioClip& clip, std::string& error) {
  const std::string& b = clip.bytes;
  // The identification header sits in the first page: "\x01vorbis", version, channels, rate.
  std::size_t id = b.find("\x01vorbis");
  if (b.compare(0, 4, "OggS") != 0 || id == std::string::npos || id + 16 > b.size()) {
    error = "no Ogg Vorbis identification header";
    return false;
  }
  // The 7-byte marker and the 4-byte version come first, which puts the channel count at offset
  // 11.
  clip.channels = static_cast<unsigned char>(b[id + 11]);
  clip.frequency = static_cast<int>(U32(b, id + 12));
  std::size_t last = b.rfind("OggS");
  if (clip.frequency <= 0 || last + 14 > b.size()) {
    error = "bad Vorbis sample rate or truncated last page";
    return false;
  }
  // The granule position of the last page counts the sample frames up to the end of the stream, so
  // 88200 at 44100 Hz is 2 seconds.
  std::uint64_t granule = U32(b, last + 6) | static_cast<std::uint64_t>(U32(b, last + 10)) << 32;
  clip.lengthSeconds = static_cast<float>(static_cast<double>(granule) / clip.frequency);
  return true;
}

ResourceCache<AudioClip>& TheCache() {
  return ServiceInstance<ResourceCache<AudioClip>>("AudioClipCache", [] { return new ResourceCache<AudioClip>(); });
}

}  // namespace

std::optional<AudioClip> ParseAudioClip(std::string bytes, const std::string& source) {
  AudioClip clip;
  clip.source = source;
  clip.name = ResourceStem(source);
  clip.bytes = std::move(bytes);
  std::string error;
  // Whatever does not start with "OggS" is tried as WAV, so an unknown format is reported with the
  // WAV parser's error.
  bool ok = clip.bytes.compare(0, 4, "OggS") == 0 ? ParseOgg(clip, error) : ParseWav(clip, error);
  if (!ok) {
    LogError("sound " + source + ": not a WAV or Ogg Vorbis clip (" + error + ")");
    return std::nullopt;
  }
  return clip;
}

std::shared_ptr<const AudioClip> LoadAudioClip(const std::string& pathOrName) {
  return TheCache().Get(pathOrName, [](const std::string& path) -> std::shared_ptr<const AudioClip> {
    auto file = ResolveResourcePath(path, {".wav", ".ogg"});
    if (!file) {
      LogError("sound '" + path +
               "': no .wav or .ogg of that resource path under the assets folder, and no loaded clip of that name");
      return nullptr;
    }
    auto bytes = fs::ReadFile(*file);
    if (!bytes) {
      LogError("sound " + *file + ": cannot read the file");
      return nullptr;
    }
    auto parsed = ParseAudioClip(std::move(*bytes), *file);
    return parsed ? std::make_shared<const AudioClip>(std::move(*parsed)) : nullptr;
  });
}

// Files that fail to load are logged by the loader and left out of the count.
int PreloadAudioFolder(const std::string& folder) {
  int count = 0;
  for (const std::string& resource : FindResources(folder, {".wav", ".ogg"}, "sounds"))
    if (LoadAudioClip(resource)) ++count;
  return count;
}

void ClearAudioClipCache() { TheCache().Clear(); }

}  // namespace eng

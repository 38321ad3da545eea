#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <set>

#include "platform/core/AppFacts.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace eng {

namespace {

std::uint32_t U32(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t U16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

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
    if (size > b.size() - body) {
      // Some writers leave a streaming size in the data chunk: take what is there.
      if (id != "data") {
        error = "chunk '" + id + "' runs past the end of the file";
        return false;
      }
      size = static_cast<std::uint32_t>(b.size() - body);
    }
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
      double frameBytes = static_cast<double>(clip.channels) * bitsPerSample / 8.0;
      clip.lengthSeconds = static_cast<float>(size / frameBytes / clip.frequency);
      return true;
    }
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
  clip.channels = static_cast<unsigned char>(b[id + 11]);
  clip.frequency = static_cast<int>(U32(b, id + 12));
  std::size_t last = b.rfind("OggS");
  if (clip.frequency <= 0 || last + 14 > b.size()) {
    error = "bad Vorbis sample rate or truncated last page";
    return false;
  }
  std::uint64_t granule = U32(b, last + 6) | static_cast<std::uint64_t>(U32(b, last + 10)) << 32;
  clip.lengthSeconds = static_cast<float>(static_cast<double>(granule) / clip.frequency);
  return true;
}

struct Cache {
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> byPath;
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> byName;
  std::set<std::string, std::less<>> missing;
};
Cache& TheCache() {
  static Cache c;
  return c;
}

std::string Stem(const std::string& path) {
  std::string name = fs::FileName(path);
  auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

std::optional<AudioClip> ParseAudioClip(std::string bytes, const std::string& source) {
  AudioClip clip;
  clip.source = source;
  clip.name = Stem(source);
  clip.bytes = std::move(bytes);
  std::string error;
  bool ok = clip.bytes.compare(0, 4, "OggS") == 0 ? ParseOgg(clip, error) : ParseWav(clip, error);
  if (!ok) {
    LogError("sound " + source + ": not a WAV or Ogg Vorbis clip (" + error + ")");
    return std::nullopt;
  }
  return clip;
}

std::shared_ptr<const AudioClip> LoadAudioClip(const std::string& pathOrName) {
  if (pathOrName.empty()) return nullptr;
  Cache& c = TheCache();
  if (auto it = c.byPath.find(pathOrName); it != c.byPath.end()) return it->second;
  // A bare name resolves as soon as a clip of that name is loaded, even after an earlier miss.
  if (auto it = c.byName.find(pathOrName); it != c.byName.end()) return it->second;
  if (c.missing.count(pathOrName)) return nullptr;
  std::shared_ptr<const AudioClip> clip;
  if (auto file = ResolveResourcePath(pathOrName, {".wav", ".ogg"})) {
    if (auto bytes = fs::ReadFile(*file)) {
      if (auto parsed = ParseAudioClip(std::move(*bytes), *file)) clip = std::make_shared<const AudioClip>(std::move(*parsed));
    } else {
      LogError("sound " + *file + ": cannot read the file");
    }
  } else {
    LogError("sound '" + pathOrName + "': no .wav or .ogg of that resource path under the assets folder, and no loaded clip of that name");
  }
  if (!clip) {
    c.missing.insert(pathOrName);  // logged once
    return nullptr;
  }
  c.byName.emplace(clip->name, clip);
  c.byPath.emplace(pathOrName, clip);
  return clip;
}

int PreloadAudioFolder(const std::string& folder) {
  if (App().assetsPath.empty()) InitAppFacts();
  if (!fs::IsDirectory(fs::Join(App().assetsPath, folder))) {
    LogError("sounds: no folder " + folder + " under the assets folder " + App().assetsPath);
    return 0;
  }
  int count = 0;
  std::vector<std::string> pending{folder};
  while (!pending.empty()) {
    std::string rel = pending.back();
    pending.pop_back();
    for (const std::string& entry : fs::ListDirectory(fs::Join(App().assetsPath, rel))) {
      std::string childRel = rel + "/" + entry;
      if (fs::IsDirectory(fs::Join(App().assetsPath, childRel))) {
        pending.push_back(childRel);
        continue;
      }
      auto dot = entry.rfind('.');
      std::string ext = dot == std::string::npos ? "" : entry.substr(dot);
      if (ext != ".wav" && ext != ".ogg") continue;
      if (LoadAudioClip(childRel.substr(0, childRel.size() - ext.size()))) ++count;
    }
  }
  return count;
}

void ClearAudioClipCache() {
  TheCache() = Cache{};
}

}  // namespace eng

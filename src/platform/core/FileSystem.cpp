/*
 * Reads, replaces, renames and lists files, reporting failure through return values rather than
 * exceptions from the filesystem calls. WriteFileAtomic is the centre: it fills a uniquely named
 * temporary, flushes it, renames it over the target and then optionally flushes the folder, and
 * that order is what keeps the target whole. Copy writes through it, and RemoveLeftoverTemporaries
 * recognises its temporaries by their name. SetAside instead moves a file to a free name without
 * replacing anything.
 */
#include "platform/core/FileSystem.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/WallClock.h"

namespace eng::fs {
namespace {

std::mutex g_hookMutex;
std::function<bool(std::size_t)> g_writeHook;

// The process id and random number keep concurrent writers of one path on separate temporaries,
// and the lock guards the shared generator. RemoveLeftoverTemporaries matches the ".tmp-" text, so
// change both together.
std::string TempNameFor(const std::string& path) {
  static std::mt19937_64 rng{std::random_device{}()};
  static std::mutex m;
  std::lock_guard lock(m);
  std::ostringstream s;
  s << path << ".tmp-" << ::getpid() << "-" << std::hex << rng();
  return s.str();
}

void SyncDirectoryOf(const std::string& path) {
  std::string dir = ParentPath(path);
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives nullopt, while an empty one gives an empty string, so
  // callers can tell them apart.
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return s.str();
}

void SetWriteFaultHook(std::function<bool(std::size_t)> hook) {
  std::lock_guard lock(g_hookMutex);
  g_writeHook = std::move(hook);
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes, bool flushFolder) {
  std::string dir = ParentPath(path);
  if (!dir.empty() && !IsDirectory(dir) && !CreateDirectories(dir)) {
    LogError("cannot create folder " + dir + " for " + path);
    return false;
  }
  // A copy lets the hook run without the mutex held, so it may call SetWriteFaultHook itself; a
  // change takes effect from the next write.
  std::function<bool(std::size_t)> hook;
  {
    std::lock_guard lock(g_hookMutex);
    hook = g_writeHook;
  }
  std::string tmp = TempNameFor(path);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    LogError("cannot write " + path + ": " + std::strerror(errno));
    return false;
  }
  // The reason is passed as text built beforehand, because close and unlink may change errno.
  auto fail = [&](const std::string& why) {
    ::close(fd);
    ::unlink(tmp.c_str());
    LogError("cannot write " + path + ": " + why);
    return false;
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t chunk = bytes.size() - done;
    if (hook) {
      // Byte-granular when a fault hook is set, so tests can stop at any offset.
      if (!hook(done)) return fail("write interrupted");
      chunk = 1;
    }
    ssize_t n = ::write(fd, bytes.data() + done, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(std::strerror(errno));
    }
    // A write may accept only part of the chunk: if 4 of 10 bytes go through, the next round
    // starts at offset 4 with 6 left.
    done += static_cast<std::size_t>(n);
  }
  // Asked once more with the offset equal to the size, so a test can also fail the write after the
  // last byte but before the flush.
  if (hook && !hook(done)) return fail("write interrupted");
  // Must come before the rename, or a power loss could leave the new name pointing at data that
  // never reached the device.
  if (::fsync(fd) != 0) return fail(std::string("flush failed: ") + std::strerror(errno));
  // Does not go through fail, which would close the descriptor a second time and might hit one
  // another thread has just opened.
  if (::close(fd) != 0) {
    ::unlink(tmp.c_str());
    LogError("cannot write " + path + ": " + std::strerror(errno));
    return false;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    int e = errno;
    ::unlink(tmp.c_str());
    LogError("cannot replace " + path + ": " + std::strerror(e));
    return false;
  }
  // Comes after the rename because it is the changed folder entry that has to reach the device.
  if (flushFolder) SyncDirectoryOf(path);
  return true;
}

// Matches temporaries of every process, so it must not run while the same path is being written:
// that write would lose its temporary and fail at the rename.
int RemoveLeftoverTemporaries(const std::string& path) {
  std::string dir = ParentPath(path);
  std::string prefix = FileName(path) + ".tmp-";
  int removed = 0;
  for (const std::string& entry : ListDirectory(dir.empty() ? "." : dir))
    if (entry.compare(0, prefix.size(), prefix) == 0 && Remove(Join(dir, entry))) ++removed;
  return removed;
}

bool AppendFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

bool IsDirectory(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

bool CreateDirectories(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // Judged by the outcome, because create_directories also returns false when the folder already
  // exists.
  return IsDirectory(path);
}

bool Remove(const std::string& path) {
  std::error_code ec;
  return std::filesystem::remove(path, ec);
}

bool Rename(const std::string& from, const std::string& to) {
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  return !ec;
}

bool Copy(const std::string& from, const std::string& to) {
  auto bytes = ReadFile(from);
  // The target is created as a new file with WriteFileAtomic's mode, so the source's permissions
  // are not carried over.
  return bytes && WriteFileAtomic(to, *bytes);
}

namespace {
// Renames without replacing an existing `to`: false with errno EEXIST when taken.
bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without RENAME_NOREPLACE: a hard link also refuses a taken name.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}
}  // namespace

std::string SetAside(const std::string& path, std::string_view tag) {
  std::time_t t = std::chrono::system_clock::to_time_t(Now());
  std::tm tm{};
  localtime_r(&t, &tm);
  char stamp[32];
  std::size_t n = std::strftime(stamp, sizeof(stamp), "-%Y%m%d-%H%M%S", &tm);
  const std::string base = path + "." + std::string(tag) + std::string(stamp, n);
  std::string target = base;
  // Tries the plain name first, then "-1" up to "-999". An error other than a taken name ends the
  // loop, since another suffix would not cure it.
  for (int i = 1; i <= 1000; ++i) {
    if (RenameNoReplace(path, target)) return target;
    if (errno != EEXIST) break;
    target = base + "-" + std::to_string(i);
  }
  LogError("cannot set aside " + path + " as " + target + ": " + std::strerror(errno));
  return {};
}

std::vector<std::string> ListDirectory(const std::string& path) {
  std::vector<std::string> names;
  std::error_code ec;
  // The error_code forms keep a missing folder from throwing; an error midway ends the listing
  // with the names found so far.
  for (auto it = std::filesystem::directory_iterator(path, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string Join(std::string_view a, std::string_view b) {
  if (a.empty()) return std::string(b);
  if (b.empty()) return std::string(a);
  bool aSlash = a.back() == '/', bSlash = b.front() == '/';
  // Exactly one slash is kept at the joint: "a/" and "/b" give "a/b", as do "a" and "b". An empty
  // side adds none, so a relative name stays relative.
  if (aSlash && bSlash) b.remove_prefix(1);
  std::string r;
  r.reserve(a.size() + b.size() + 1);
  r.append(a.data(), a.size());
  if (!aSlash && !bSlash) r.push_back('/');
  r.append(b.data(), b.size());
  return r;
}

// A bare file name gives an empty string, which callers here treat as the current folder.
std::string ParentPath(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace eng::fs

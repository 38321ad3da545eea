#pragma once
// File helpers used by every stored file. Paths are UTF-8 std::strings.
//
// WriteFileAtomic is the only way stored data is written: the bytes go to a
// temporary file in the same folder, are flushed to the device, and the
// temporary file is renamed over the target, so a crash leaves either the old
// or the new file, never half of one.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::fs {

std::optional<std::string> ReadFile(const std::string& path);
// Returns false (and logs an error naming the file) when the write fails; the old
// file is then untouched. With `flushFolder` false the folder is not flushed after
// the rename: the file is still replaced whole, but a power loss soon after may
// bring back the previous version. For files rewritten very often (the game's save
// files), where that second flush would nearly double the cost of every save.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, bool flushFolder = true);
// Removes temporary files a crash left beside `path` (its "<name>.tmp-..."
// siblings). Call before reading a stored file; returns how many were removed.
int RemoveLeftoverTemporaries(const std::string& path);
// Appends in place (for logs that are never rewritten): no atomicity.
bool AppendFile(const std::string& path, std::string_view bytes);

bool Exists(const std::string& path);
bool IsDirectory(const std::string& path);
bool CreateDirectories(const std::string& path);
bool Remove(const std::string& path);
bool Rename(const std::string& from, const std::string& to);
bool Copy(const std::string& from, const std::string& to);
// The one way a stored file that cannot be used is kept for later inspection:
// renames `path` to "<path>.<tag>-<yyyyMMdd-HHmmss>" (local time of Now()),
// adding "-1", "-2", ... when that name is taken, so an earlier set-aside file
// is never overwritten. Returns the new path, or empty (logged) when the
// rename failed and the file is still at `path`.
std::string SetAside(const std::string& path, std::string_view tag = "broken");
// Names (not paths) of the entries of a folder, sorted; empty when it does not exist.
std::vector<std::string> ListDirectory(const std::string& path);
std::string Join(std::string_view a, std::string_view b);
std::string ParentPath(const std::string& path);
std::string FileName(const std::string& path);

// Test hook: when set, every write of WriteFileAtomic asks it before writing byte
// `offset`; returning false makes the write fail there, as a full disk or a
// crash would. Pass nullptr to clear.
void SetWriteFaultHook(std::function<bool(std::size_t offset)> hook);

}  // namespace eng::fs

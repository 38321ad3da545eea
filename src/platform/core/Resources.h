#pragma once
// Resources by path relative to the assets folder, without extension, the way the
// game asks for them ("Csv/gun", "Tables/Global/StringTable"). Text assets are read
// from the first existing file among the path with .txt, .csv, .json, .bytes,
// .tsv or no extension. Templates, sprites, clips and fonts have their own caches
// that build on ResolveResourcePath. Main thread only.
#include <optional>
#include <string>
#include <vector>

namespace eng {

// The file that backs a resource path, trying `extensions` in order ("" = as is).
std::optional<std::string> ResolveResourcePath(const std::string& resourcePath,
                                               const std::vector<std::string>& extensions);

// The contents of a text asset, or nullopt (with a logged error naming the path)
// when no file backs it.
std::optional<std::string> LoadTextAsset(const std::string& resourcePath);
// Same, but silent when absent (for optional assets).
std::optional<std::string> TryLoadTextAsset(const std::string& resourcePath);

// Resource paths (without extension) of every file below `folder` (a resource
// path) whose extension is one of `extensions` (".png"), depth first. Logs an
// error naming `kind` when the folder does not exist.
std::vector<std::string> FindResources(const std::string& folder, const std::vector<std::string>& extensions,
                                       const std::string& kind);

}  // namespace eng

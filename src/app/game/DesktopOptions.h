#pragma once
// The host's command-line options (the ones the game's option parser passes
// through as backend arguments).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/Host.h"

namespace eng {
class World;
}

namespace app {

// Reads --size WxH, --fullscreen, --safe-area l,t,r,b, --screenshot FILE and
// --bench-frames N from `args` (flag and value as separate entries). The
// screenshot is taken of frame `frames` when given (> 0), else of the first
// frame. Returns an error text for a malformed value.
std::optional<std::string> ParseDesktopOptions(const std::vector<std::string>& args, std::int64_t frames,
                                               eng::HostOptions& out);

struct Options;

// The host's options for a run: the backend arguments, --headless, --frames and
// --fps. Returns an error text for a malformed value.
std::optional<std::string> MakeHostOptions(const Options& options, eng::HostOptions& out);

// Runs the world's main loop in the host (windowed, or with --headless the null
// devices and the virtual clock): opens `scene` and returns the exit code (2 for
// bad backend arguments, 1 when no window can be opened or the scene is missing).
int RunHost(eng::World& world, const Options& options, const std::string& scene);

}  // namespace app

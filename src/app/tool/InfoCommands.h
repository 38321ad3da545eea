#pragma once
// longshot-tool info: see the usage text (ToolSupport.cpp).
#include "app/tool/ToolSupport.h"

namespace tool {

// The arguments after "info"; returns the exit status.
int RunInfo(const Args& args);

}  // namespace tool

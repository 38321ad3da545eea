#pragma once
// longshot-tool stages: see the usage text (ToolSupport.cpp).
#include "app/tool/ToolSupport.h"

namespace tool {

// The arguments after "stages"; returns the exit status.
int RunStages(const Args& args);

}  // namespace tool

#pragma once
// longshot-tool save: see the usage text (ToolSupport.cpp).
#include "app/tool/ToolSupport.h"

namespace tool {

// The arguments after "save"; returns the exit status.
int RunSave(const Args& args);

}  // namespace tool

#pragma once
// longshot-tool csv: see the usage text (ToolSupport.cpp).
#include "app/tool/ToolSupport.h"

namespace tool {

// The arguments after "csv"; returns the exit status.
int RunCsv(const Args& args);

}  // namespace tool

#include <cstdio>

#include "app/tool/Commands.h"

namespace tool {

int RunInfo(const Args&) {
  std::fprintf(stderr, "longshot-tool: info commands are not available yet\n");
  return 2;
}

}  // namespace tool

/*
 * Answers the save, csv and stages groups with one line on standard error and exit status 2,
 * without reading their arguments.
 */
#include <cstdio>

#include "app/tool/Commands.h"

namespace tool {

int RunSave(const Args&) {
  std::fprintf(stderr, "longshot-tool: save commands are not available yet\n");
  return 2;
}
int RunCsv(const Args&) {
  std::fprintf(stderr, "longshot-tool: csv commands are not available yet\n");
  return 2;
}
int RunStages(const Args&) {
  std::fprintf(stderr, "longshot-tool: stages commands are not available yet\n");
  return 2;
}

}  // namespace tool

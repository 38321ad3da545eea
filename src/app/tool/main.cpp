// longshot-tool: the developer tool for support staff and designers.
#include <cstdio>
#include <string>

#include "app/tool/Commands.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: longshot-tool <group> ...\n"
               "  save decode FILE [--pretty]\n"
               "  save encode player|game JSON_FILE OUT_FILE\n"
               "  csv dump PATH\n"
               "  stages validate [PATH]\n"
               "  info decode FILE --record NAME\n"
               "  info encode --record NAME JSON_FILE OUT_FILE\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    Usage();
    return 2;
  }
  std::string group = argv[1];
  tool::Args args(argv + 2, argv + argc);
  if (group == "save") return tool::RunSave(args);
  if (group == "csv") return tool::RunCsv(args);
  if (group == "stages") return tool::RunStages(args);
  if (group == "info") return tool::RunInfo(args);
  if (group == "--help" || group == "-h") {
    Usage();
    return 0;
  }
  Usage();
  return 2;
}

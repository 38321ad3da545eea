// longshot-tool: the developer tool for support staff and designers.
#include <cstdio>
#include <string>

#include "app/tool/CsvCommands.h"
#include "app/tool/InfoCommands.h"
#include "app/tool/SaveCommands.h"
#include "app/tool/StagesCommands.h"

// Picks the command group from the first argument and returns that group's result as the exit
// status. Help that was asked for goes to stdout with status 0, while wrong usage goes to stderr.
int main(int argc, char** argv) {
  if (argc < 2) return tool::UsageError("no command given");
  std::string group = argv[1];
  // Needs the argc test above: with argc 2 the range is empty.
  tool::Args args(argv + 2, argv + argc);
  if (group == "save") return tool::RunSave(args);
  if (group == "csv") return tool::RunCsv(args);
  if (group == "stages") return tool::RunStages(args);
  if (group == "info") return tool::RunInfo(args);
  if (group == "--help" || group == "-h") {
    tool::PrintUsage(stdout);
    return 0;
  }
  return tool::UsageError("unknown group '" + group + "'");
}

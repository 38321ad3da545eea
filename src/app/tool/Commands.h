#pragma once
// Sub-commands of longshot-tool. Each takes the arguments after its group word
// ("save", "csv", ...) and returns the exit status: 0 success, 1 bad input (with a
// one-line error on stderr), 2 wrong usage.
#include <string>
#include <vector>

namespace tool {

using Args = std::vector<std::string>;

int RunSave(const Args& args);    // save decode FILE [--pretty] | save encode player|game JSON_FILE OUT_FILE
int RunCsv(const Args& args);     // csv dump PATH
int RunStages(const Args& args);  // stages validate [PATH]
int RunInfo(const Args& args);    // info decode FILE --record NAME | info encode --record NAME JSON_FILE OUT_FILE

}  // namespace tool

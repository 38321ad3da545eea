#pragma once
// What every longshot-tool command shares: the exit statuses (0 success, 1 bad
// input, 2 wrong usage), the one message form "FILE: problem" on stderr, and
// reading an input file.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tool {

using Args = std::vector<std::string>;

// Prints "FILE: problem" on stderr (a problem of no file: "longshot-tool:
// problem") and returns 1.
int Fail(const std::string& file, const std::string& problem);
// Prints "longshot-tool: problem" and the usage on stderr and returns 2.
int UsageError(const std::string& problem);
void PrintUsage(std::FILE* to);

// The bytes of an input file. A missing or unreadable file, a folder and an
// empty file are bad input: nullopt after Fail's message.
std::optional<std::string> ReadInput(const std::string& path);

// The keys of `given` that `written` (the record read from `given` and
// written back) lacks, as paths ("coin", "clear_Datas[2].m_stars"): keys the
// reader skipped. Lists are compared element by element when both have the
// same length.
std::vector<std::string> UnknownKeys(const nlohmann::ordered_json& given, const nlohmann::ordered_json& written);

}  // namespace tool

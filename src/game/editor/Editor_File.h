#pragma once
// The stage editor's file: the stage list as one compact JSON file (the form the
// game reads as "Csv/stage"). Reads and writes are whole-file and synchronous;
// writes go through eng::fs::WriteFileAtomic, so a failed save leaves the old
// file as it was. Main thread or any thread (no engine state is touched).
#include <optional>
#include <string>

#include "game/data/GameRecords.h"

namespace editor_file {

// "<assets>/Csv/stage.json" as a full, normalised path: the editor edits the
// shipped stage list in place (it lands in the checkout, under version control).
// `Output_Override` (the executable's --stage-out) replaces it when not empty.
std::string Default_Path();
inline std::string Output_Override;
std::string Output_Path();

struct Load_Result {
  Stage_Datas list;
  std::string message;  // what happened to the file, for the editor's status line
  bool ok = true;       // false: the file could not be read or written
};

// The stage list of `path`. A missing file is created (with its folder) holding
// {"datas":[]}; an empty file is an empty list; a file that is not a stage list
// is set aside (eng::fs::SetAside) and the editor starts with an empty list.
Load_Result Load(const std::string& path);

// Writes `list` as the whole file, creating the folder if needed. Returns the
// error text, or nullopt on success.
std::optional<std::string> Save(const std::string& path, const Stage_Datas& list);

// A decimal integer that fits an int: an optional minus, then digits, nothing
// else (no blanks, no plus, no fraction).
std::optional<int> Parse_Int(const std::string& text);

}  // namespace editor_file

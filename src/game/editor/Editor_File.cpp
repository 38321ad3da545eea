/*
 * Turns the stage list file into a Stage_Datas and back. Load takes the whole text through
 * game_data::FromJson, and Save sends the list through game_data::ToJson. A path that does not
 * exist makes Load call Save with an empty list. Both report failure as text in what they return.
 */
#include "game/editor/Editor_File.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "game/data/RecordJson.h"
#include "platform/core/AppFacts.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"

namespace editor_file {

std::string Default_Path() {
  std::error_code oError;
  std::filesystem::path oAssets = std::filesystem::absolute(eng::AppFacts::Instance().assetsPath, oError);
  std::filesystem::path oPath = (oAssets / "Csv" / "stage.json").lexically_normal();
  // weakly_canonical resolves links only in the part of the path that exists, so this works before
  // stage.json is there; on an error the lexical path is returned.
  std::filesystem::path oCanonical = std::filesystem::weakly_canonical(oPath, oError);
  return (oError ? oPath : oCanonical).string();
}

std::string Output_Path() {
  if (Output_Override.empty()) return Default_Path();
  std::error_code oError;
  std::filesystem::path oPath = std::filesystem::absolute(Output_Override, oError).lexically_normal();
  return oPath.string();
}

Load_Result Load(const std::string& path) {
  Load_Result stResult;
  if (!eng::fs::Exists(path)) {
    if (auto oError = Save(path, Stage_Datas{})) {
      stResult.ok = false;
      stResult.message = *oError;
    } else {
      stResult.message = "new stage list " + path;
    }
    return stResult;
  }
  std::optional<std::string> oText = eng::fs::ReadFile(path);
  if (!oText) {
    stResult.ok = false;
    stResult.message = path + ": cannot be read";
    eng::LogError(stResult.message);
    return stResult;
  }
  std::string_view oJson = *oText;
  // The byte order mark goes first, so a file holding nothing else still counts as blank below.
  if (oJson.substr(0, 3) == "\xEF\xBB\xBF") oJson.remove_prefix(3);
  if (oJson.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    stResult.message = path;
    return stResult;
  }
  std::string oError;
  std::vector<std::string> oIssues;
  if (!game_data::FromJson(oJson, stResult.list, oError, &oIssues)) {
    std::string oAside = eng::fs::SetAside(path);
    // FromJson may have filled part of the list before failing. `ok` stays true: the caller gets a
    // usable empty list.
    stResult.list = {};
    stResult.message = path + ": " + oError + "; set aside as " + eng::fs::FileName(oAside);
    eng::LogError(stResult.message);
    return stResult;
  }
  // Issues do not fail the load; the list is kept.
  for (const auto& oIssue : oIssues) eng::LogError(path + ": " + oIssue);
  stResult.message = path;
  return stResult;
}

std::optional<std::string> Save(const std::string& path, const Stage_Datas& list) {
  std::string oFolder = eng::fs::ParentPath(path);
  if (!oFolder.empty() && !eng::fs::IsDirectory(oFolder) && !eng::fs::CreateDirectories(oFolder))
    return path + ": cannot create the folder";
  if (!eng::fs::WriteFileAtomic(path, game_data::ToJson(list))) return path + ": cannot be written";
  return std::nullopt;
}

std::optional<int> Parse_Int(const std::string& text) {
  if (text.empty()) return std::nullopt;
  int nValue = 0;
  const char* pEnd = text.data() + text.size();
  auto [pAt, eError] = std::from_chars(text.data(), pEnd, nValue, 10);
  // from_chars stops at the first non-digit, so "12a" gives 12 with `pAt` on the "a"; the end
  // check rejects it.
  if (eError != std::errc() || pAt != pEnd) return std::nullopt;
  return nValue;
}

}  // namespace editor_file

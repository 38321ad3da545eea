/*
 * Reads and writes whole files through eng::fs, as raw bytes, text or Base64 text. The writers
 * first pass PrepareWrite, which settles the folder and the optional backup, and then replace the
 * file; Base64 output takes the same path by way of WriteString. A folder that is missing or
 * cannot be created stops the write, while a failed backup is only logged and the write goes on.
 * Nothing is remembered between calls.
 */
#include "framework/shell/CFunc.h"

#include <algorithm>
#include <functional>

#include "framework/storage/CDateTime.h"
#include "platform/core/Base64.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"

std::optional<std::vector<std::uint8_t>> CFunc::ReadBytes(const std::string& a_oFilePath) {
  auto oText = eng::fs::ReadFile(a_oFilePath);
  if (!oText) return std::nullopt;
  return std::vector<std::uint8_t>(oText->begin(), oText->end());
}

// A missing file and an empty one look the same here; ReadBytes tells them apart.
std::string CFunc::ReadString(const std::string& a_oFilePath) {
  return eng::fs::ReadFile(a_oFilePath).value_or(std::string());
}

std::optional<std::vector<std::uint8_t>> CFunc::ReadSecurityBytes(const std::string& a_oFilePath,
                                                                  std::string* a_pError) {
  // Cleared first, because a missing file also returns nullopt: nullopt with an empty error text
  // means that there was no file.
  if (a_pError) a_pError->clear();
  // An interrupted atomic write can leave its temporary file behind, so leftovers go before the
  // read.
  eng::fs::RemoveLeftoverTemporaries(a_oFilePath);
  auto oText = eng::fs::ReadFile(a_oFilePath);
  if (!oText) return std::nullopt;
  auto oBytes = DecodeBase64(*oText);
  if (!oBytes) {
    std::string oError = a_oFilePath + " is not Base64 text";
    if (a_pError) {
      *a_pError = oError;
    } else {
      eng::LogError(oError);
    }
  }
  return oBytes;
}

bool CFunc::WriteBytes(const std::string& a_oFilePath, const std::vector<std::uint8_t>& a_oBytes,
                       bool a_bIsAutoCreateDir, bool a_bIsBackup, const std::string& a_oBackupDirName) {
  std::string_view oBytes(reinterpret_cast<const char*>(a_oBytes.data()), a_oBytes.size());
  return PrepareWrite(a_oFilePath, a_bIsAutoCreateDir, a_bIsBackup, a_oBackupDirName) &&
         eng::fs::WriteFileAtomic(a_oFilePath, oBytes);
}

bool CFunc::WriteString(const std::string& a_oFilePath, std::string_view a_oString, bool a_bIsAutoCreateDir,
                        bool a_bIsBackup, const std::string& a_oBackupDirName) {
  return PrepareWrite(a_oFilePath, a_bIsAutoCreateDir, a_bIsBackup, a_oBackupDirName) &&
         eng::fs::WriteFileAtomic(a_oFilePath, a_oString);
}

bool CFunc::WriteSecurityBytes(const std::string& a_oFilePath, const std::vector<std::uint8_t>& a_oBytes,
                               bool a_bIsAutoCreateDir, bool a_bIsBackup, const std::string& a_oBackupDirName) {
  return WriteString(a_oFilePath, EncodeBase64(a_oBytes), a_bIsAutoCreateDir, a_bIsBackup, a_oBackupDirName);
}

bool CFunc::PrepareWrite(const std::string& a_oFilePath, bool a_bIsAutoCreateDir, bool a_bIsBackup,
                         const std::string& a_oBackupDirName) {
  std::string oDir = eng::fs::ParentPath(a_oFilePath);
  // A bare file name has an empty parent path and skips the folder check.
  if (!oDir.empty() && !eng::fs::IsDirectory(oDir)) {
    if (!a_bIsAutoCreateDir) {
      eng::LogError("cannot write " + a_oFilePath + ": the folder " + oDir + " does not exist");
      return false;
    }
    if (!eng::fs::CreateDirectories(oDir)) {
      eng::LogError("cannot write " + a_oFilePath + ": cannot create the folder " + oDir);
      return false;
    }
  }
  // The first write of a file has nothing to copy. BackupFile returns no result, so its failure
  // cannot stop the write.
  if (a_bIsBackup && eng::fs::Exists(a_oFilePath)) BackupFile(a_oFilePath, a_oBackupDirName);
  return true;
}

void CFunc::BackupFile(const std::string& a_oFilePath, const std::string& a_oBackupDirName) {
  std::string oBackupDir = eng::fs::Join(eng::fs::ParentPath(a_oFilePath),
                                         a_oBackupDirName.empty() ? DEF_BACKUP_DIR_NAME : a_oBackupDirName);
  if (!eng::fs::IsDirectory(oBackupDir) && !eng::fs::CreateDirectories(oBackupDir)) {
    eng::LogError("cannot back up " + a_oFilePath + ": cannot create the folder " + oBackupDir);
    return;
  }
  std::string oFileName = eng::fs::FileName(a_oFilePath);
  std::size_t nDot = oFileName.rfind('.');
  // A dot in first place belongs to the name: "Save.bytes" splits into "Save" and ".bytes", while
  // ".config" stays whole and gets no extension.
  std::string oBaseName = (nDot == std::string::npos || nDot == 0) ? oFileName : oFileName.substr(0, nDot);
  std::string oExtension = oBaseName.size() == oFileName.size() ? "" : oFileName.substr(nDot);
  std::string oBackupPath = eng::fs::Join(
      oBackupDir, oBaseName + " (" + CDateTime::Format(eng::Now(), "%Y_%m_%d %H_%M_%S") + ")" + oExtension);
  // The name is exact to the second, so another backup within the same second keeps the first copy
  // and adds none.
  if (eng::fs::Exists(oBackupPath)) return;

  std::vector<std::string> oFileNames;
  // Subfolders are left out, so they neither count towards the limit nor get removed.
  for (auto& oName : eng::fs::ListDirectory(oBackupDir))
    if (!eng::fs::IsDirectory(eng::fs::Join(oBackupDir, oName))) oFileNames.push_back(oName);
  if (oFileNames.size() >= MAX_NUM_BACKUP_FILES) {
    // The time is written from year down to second, so for one base name descending order means
    // newest first. Files with different base names in one folder are ordered by base name before
    // time.
    std::sort(oFileNames.begin(), oFileNames.end(), std::greater<>());
    // Makes room for the new copy: with 50 files, indices 0 to 48 stay, index 49 is removed, and
    // the copy brings the folder back to 50.
    for (std::size_t i = MAX_NUM_BACKUP_FILES - 1; i < oFileNames.size(); ++i)
      eng::fs::Remove(eng::fs::Join(oBackupDir, oFileNames[i]));
  }
  if (!eng::fs::Copy(a_oFilePath, oBackupPath)) eng::LogError("cannot back up " + a_oFilePath + " to " + oBackupPath);
}

std::string CFunc::EncodeBase64(const std::uint8_t* a_pData, std::size_t a_nSize) {
  return eng::Base64Encode(std::string_view(reinterpret_cast<const char*>(a_pData), a_nSize));
}

std::optional<std::vector<std::uint8_t>> CFunc::DecodeBase64(std::string_view a_oText) {
  auto oBytes = eng::Base64DecodeSkippingBlanks(a_oText);
  if (!oBytes) return std::nullopt;
  return std::vector<std::uint8_t>(oBytes->begin(), oBytes->end());
}

#pragma once
// The framework's file functions, which every stored file goes through, and its
// one-shot callback helper.
//
// Every writer replaces the file atomically (temporary file in the same folder,
// flushed, renamed over the old one), so a crash leaves the old or the new file,
// never half of one. With the backup flag, the current file is first copied
// into a backup folder next to it ("Backup" unless named) as
// "<base name> (yyyy_MM_dd HH_mm_ss)<extension>"; the folder keeps at most 50
// files (the 49 with the greatest names plus the new copy).
//
// Readers return nullopt for a missing file. Writers return false, with the
// error logged, when the file could not be written; the old file is then intact.
// Main thread, or one thread at a time per file.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/storage/CMsgPackRegister.h"
#include "framework/storage/CMsgPackSerializer.h"

class CFunc {
 public:
  static constexpr const char* DEF_BACKUP_DIR_NAME = "Backup";
  static constexpr std::size_t MAX_NUM_BACKUP_FILES = 50;

  static std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& a_oFilePath);
  // The file's text (UTF-8), or an empty text when there is no file.
  static std::string ReadString(const std::string& a_oFilePath);
  // The file's text decoded from standard Base64. nullopt when there is no file
  // or the text is not Base64; in the latter case the reason goes to *a_pError
  // when given, else to the error log.
  static std::optional<std::vector<std::uint8_t>> ReadSecurityBytes(const std::string& a_oFilePath,
                                                                    std::string* a_pError = nullptr);

  // Without a_bIsAutoCreateDir a missing folder makes the write fail.
  static bool WriteBytes(const std::string& a_oFilePath, const std::vector<std::uint8_t>& a_oBytes,
                         bool a_bIsAutoCreateDir = true, bool a_bIsBackup = false,
                         const std::string& a_oBackupDirName = "");
  static bool WriteString(const std::string& a_oFilePath, std::string_view a_oString, bool a_bIsAutoCreateDir = true,
                          bool a_bIsBackup = false, const std::string& a_oBackupDirName = "");
  // The bytes as one line of standard Base64 text.
  static bool WriteSecurityBytes(const std::string& a_oFilePath, const std::vector<std::uint8_t>& a_oBytes,
                                 bool a_bIsAutoCreateDir = true, bool a_bIsBackup = false,
                                 const std::string& a_oBackupDirName = "");

  // A record read from a Base64 MessagePack file (OnAfterDeserialize has run).
  // nullptr when there is no file, when it holds nil, or when it cannot be
  // decoded; the reason of the last goes to *a_pError (empty otherwise).
  template <typename T>
  static std::unique_ptr<T> ReadMsgPackObj(const std::string& a_oFilePath, std::string* a_pError = nullptr) {
    CMsgPackRegister::RegisterMsgPack();
    std::string oError;
    auto oBytes = ReadSecurityBytes(a_oFilePath, &oError);
    std::unique_ptr<T> pRecord;
    if (oBytes) pRecord = CMsgPackSerializer::Deserialize<T>(*oBytes, &oError);
    if (a_pError) *a_pError = oError;
    return pRecord;
  }

  // Writes a record (OnBeforeSerialize runs first); the folder is created.
  template <typename T>
  static bool WriteMsgPackObj(const std::string& a_oFilePath, T& a_tRecord, bool a_bIsBackup = false) {
    CMsgPackRegister::RegisterMsgPack();
    return WriteSecurityBytes(a_oFilePath, CMsgPackSerializer::Serialize(a_tRecord), true, a_bIsBackup);
  }

  // Calls the callback held in the slot, if any, at most once: the slot is
  // cleared before the call, so a callback that sets a new one keeps it.
  template <typename F, typename... Args>
  static void Invoke(std::function<F>& a_oCallback, Args&&... a_oArgs) {
    if (!a_oCallback) return;
    std::function<F> oCallback = std::move(a_oCallback);
    a_oCallback = nullptr;
    oCallback(std::forward<Args>(a_oArgs)...);
  }

  static std::string EncodeBase64(const std::uint8_t* a_pData, std::size_t a_nSize);
  static std::string EncodeBase64(const std::vector<std::uint8_t>& a_oBytes) {
    return EncodeBase64(a_oBytes.data(), a_oBytes.size());
  }
  // Standard alphabet with "=" padding; blanks and line breaks are ignored.
  // nullopt for anything else that is not Base64.
  static std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view a_oText);

 private:
  // Steps 1 and 2 of every write: the folder check and the backup copy.
  static bool PrepareWrite(const std::string& a_oFilePath, bool a_bIsAutoCreateDir, bool a_bIsBackup,
                           const std::string& a_oBackupDirName);
  static void BackupFile(const std::string& a_oFilePath, const std::string& a_oBackupDirName);
};

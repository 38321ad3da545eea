#pragma once
// Keeps the error log file "Log.txt" in the writable folder.
//
// On creation it subscribes to the engine log and loads the stored log, so a
// new run appends after the old text. Every error, assert and exception (never a
// plain log line or a warning) appends one entry:
//   [<local time MM/dd/yyyy HH:mm:ss>]\nLogType: <type>\nCondition: <message>\n
//   StackTrace:\n<stack trace>==============================\n\n
// then the log is cut from its start to at most MAX_LOG_LENGTH bytes (never
// inside a UTF-8 character) and the whole file is rewritten atomically.
//
// Messages may come from any thread; entries are appended under a lock. The
// destructor unsubscribes; the log text lives in a state shared with the
// subscription, so a message being handled on another thread meanwhile still
// finds it. A singleton: create it once at start-up.
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include "framework/shell/base/CDataSingleton.h"
#include "platform/core/Log.h"

class CLogManager : public CDataSingleton<CLogManager> {
 public:
  static constexpr std::size_t MAX_LOG_LENGTH = 100000000;

  ~CLogManager() override;

  // A copy of the log text.
  std::string LogText() const;
  // The cap in bytes (tests lower it; the default is MAX_LOG_LENGTH).
  void SetMaxLogLength(std::size_t a_nMaxLength);

 private:
  friend class CDataSingleton<CLogManager>;
  CLogManager();

  struct STState {
    std::mutex m_oMutex;
    std::string m_oStringBuilder;
    std::string m_oFilePath;
    std::size_t m_nMaxLogLength = MAX_LOG_LENGTH;
  };
  static void OnLogMessage(STState& a_stState, eng::LogType a_eType, const std::string& a_oMessage,
                           const std::string& a_oStackTrace);

  std::shared_ptr<STState> m_pState;
  int m_nSubscriptionID = 0;
};

/*
 * Mirrors the engine's error messages into one text in memory and one file. The constructor loads
 * the file into the shared state before it subscribes, so the first new entry lands after the old
 * text. From then on OnLogMessage appends, trims and rewrites the whole text for each message it
 * accepts, using the same state that LogText copies from.
 */
#include "framework/shell/CLogManager.h"

#include "framework/shell/CFunc.h"
#include "framework/shell/KCDefine.h"
#include "framework/storage/CDateTime.h"
#include "platform/core/WallClock.h"

namespace {

// The number of leading bytes to drop so that at most a_nMaxLength remain and the
// rest starts at a character boundary.
std::size_t NumBytesToDrop(const std::string& a_oText, std::size_t a_nMaxLength) {
  if (a_oText.size() <= a_nMaxLength) return 0;
  // With 10 bytes and a cap of 4 the cut starts at 6; if bytes 6 and 7 are UTF-8 continuation
  // bytes (10xxxxxx) it moves on to 8, so 2 bytes remain.
  std::size_t nDrop = a_oText.size() - a_nMaxLength;
  while (nDrop < a_oText.size() && (static_cast<unsigned char>(a_oText[nDrop]) & 0xc0) == 0x80) ++nDrop;
  return nDrop;
}

}  // namespace

CLogManager::CLogManager() : m_pState(std::make_shared<STState>()) {
  m_pState->m_oFilePath = KCDefine::B_DATA_P_LOG();
  m_pState->m_oStringBuilder = CFunc::ReadString(m_pState->m_oFilePath);
  m_nSubscriptionID = eng::SubscribeLog(
      [pState = m_pState](eng::LogType a_eType, const std::string& a_oMessage, const std::string& a_oStackTrace) {
        OnLogMessage(*pState, a_eType, a_oMessage, a_oStackTrace);
      });
}

CLogManager::~CLogManager() { eng::UnsubscribeLog(m_nSubscriptionID); }

std::string CLogManager::LogText() const {
  std::lock_guard oLock(m_pState->m_oMutex);
  return m_pState->m_oStringBuilder;
}

// A lower cap does not shorten the text here; the cut comes with the next accepted message.
void CLogManager::SetMaxLogLength(std::size_t a_nMaxLength) {
  std::lock_guard oLock(m_pState->m_oMutex);
  m_pState->m_nMaxLogLength = a_nMaxLength;
}

void CLogManager::OnLogMessage(STState& a_stState, eng::LogType a_eType, const std::string& a_oMessage,
                               const std::string& a_oStackTrace) {
  if (a_eType == eng::LogType::Log || a_eType == eng::LogType::Warning) return;
  std::lock_guard oLock(a_stState.m_oMutex);
  std::string& oText = a_stState.m_oStringBuilder;
  oText += "[" + CDateTime::ToDefaultString(eng::Now()) + "]\nLogType: " + eng::LogTypeName(a_eType) +
           "\nCondition: " + a_oMessage + "\nStackTrace:\n" + a_oStackTrace + "==============================\n\n";
  oText.erase(0, NumBytesToDrop(oText, a_stState.m_nMaxLogLength));
  CFunc::WriteString(a_stState.m_oFilePath, oText, true, false);
}

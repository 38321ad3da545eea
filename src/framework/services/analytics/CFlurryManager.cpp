/*
 * The session result travels from the service callback through the schedule queue to OnInit, which
 * sets the flag that gates user ids and events. Calls made before that are dropped, not stored for
 * later.
 */
#include "framework/services/analytics/CFlurryManager.h"

#include "framework/shell/CFunc.h"
#include "framework/shell/schedule/CScheduleManager.h"
#include "framework/storage/CCommonAppInfoStorage.h"
#include "framework/storage/CCommonGameInfoStorage.h"
#include "framework/storage/CProjInfoTable.h"
#include "platform/sdk/AnalyticsService.h"

void CFlurryManager::Init(const std::string& a_oAPIKey, CCallback a_oCallback) {
  // After a successful start the new key is ignored and no second session begins. A failed start
  // leaves the flag false, so Init can be called again.
  if (m_bIsInit) {
    if (a_oCallback) a_oCallback(this, true);
    return;
  }
  m_oInitCallback = std::move(a_oCallback);
  eng::AnalyticsSettings stSettings;
  stSettings.apiKey = a_oAPIKey;
  stSettings.appVersion = CProjInfoTable::Inst().ProjInfo().m_stBuildVersion.m_oVersion;
  stSettings.continueSessionMillis = CONTINUE_SESSION_MILLIS;
  stSettings.messaging = false;
  stSettings.verboseLog = true;
  stSettings.logEnabled = true;
  stSettings.crashReporting = true;
  stSettings.includeBackgroundSessions = true;
  stSettings.dataSaleOptOut = CCommonGameInfoStorage::Inst().GameInfo().IsAgree();
  eng::AnalyticsService::Instance().StartSession(stSettings, [](bool a_bIsSuccess) {
    // Only the result is captured; the manager is looked up when the queued closure runs, and the
    // result is dropped if it no longer exists.
    CScheduleManager::AddCallback(KEY_INIT_CALLBACK, [a_bIsSuccess] {
      if (CFlurryManager* pInst = InstHandle().Get()) pInst->OnInit(a_bIsSuccess);
    });
  });
}

void CFlurryManager::OnInit(bool a_bIsSuccess) {
  // Set before the callback runs, so the caller can send events from inside it.
  m_bIsInit = a_bIsSuccess;
  CFunc::Invoke(m_oInitCallback, this, a_bIsSuccess);
}

void CFlurryManager::SetAnalyticsUserID(const std::string& a_oUserID) {
  if (!m_bIsInit) return;
  eng::AnalyticsService::Instance().SetUserId(a_oUserID);
}

void CFlurryManager::SendLog(const std::string& a_oName,
                             std::optional<std::map<std::string, std::string>> a_oDataList) {
  if (!m_bIsInit) return;
  // Works on its own map, empty when none was given. An event with only "Level" goes out with
  // three entries, while a "Platform" supplied by the caller keeps its value.
  std::map<std::string, std::string> oDataList = a_oDataList.value_or(std::map<std::string, std::string>{});
  CCommonAppInfoStorage& oAppInfoStorage = CCommonAppInfoStorage::Inst();
  oDataList.try_emplace("DeviceID", oAppInfoStorage.AppInfo().DeviceID());
  oDataList.try_emplace("Platform", oAppInfoStorage.Platform());
  eng::AnalyticsService::Instance().LogEvent(a_oName, oDataList);
}

/*
 * Manages the framework's application record and works out device and version facts at run time.
 * Two of these facts arrive through callbacks: the advertising id passes from the service through
 * a poster, and the store version comes as a JSON text that OnReceiveStoreVersion unpacks. Both
 * callbacks check IsCreated before they touch the singleton. The update and test-device queries
 * read the members these callbacks fill, and answer false until they have run.
 */
#include "framework/storage/CCommonAppInfoStorage.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "framework/shell/KCDefine.h"
#include "framework/shell/schedule/CScheduleManager.h"
#include "framework/storage/CInfoStorageFunc.h"
#include "platform/core/AppFacts.h"
#include "platform/core/Log.h"
#include "platform/sdk/AdvertisingId.h"

namespace {

using CVersionNumbers = std::array<long long, 4>;

// "1", "1.2", "1.2.3" or "1.2.3.4"; missing numbers count as 0.
std::optional<CVersionNumbers> ParseVersion(std::string_view a_oText) {
  CVersionNumbers oNumbers{};
  std::size_t nCount = 0;
  const char* pCursor = a_oText.data();
  const char* pEnd = a_oText.data() + a_oText.size();
  while (true) {
    // Reached at the start of each number, so an empty text, a trailing dot as in "1.2.", a sign
    // and a fifth number all fail here.
    if (nCount == oNumbers.size() || pCursor == pEnd || *pCursor < '0' || *pCursor > '9') return std::nullopt;
    auto stResult = std::from_chars(pCursor, pEnd, oNumbers[nCount]);
    // A number too large for long long ends up here, so the whole text is refused instead of being
    // cut.
    if (stResult.ec != std::errc()) return std::nullopt;
    ++nCount;
    pCursor = stResult.ptr;
    if (pCursor == pEnd) return oNumbers;
    if (*pCursor != '.') return std::nullopt;
    ++pCursor;
  }
}

// Ignores case and surrounding blanks: " True\n" is true, while "1", "yes" and an empty text are
// false.
bool ParseBool(std::string a_oText) {
  auto nBegin = a_oText.find_first_not_of(" \t\r\n");
  auto nEnd = a_oText.find_last_not_of(" \t\r\n");
  a_oText = nBegin == std::string::npos ? "" : a_oText.substr(nBegin, nEnd - nBegin + 1);
  // The unsigned char parameter matters: passing a negative char to tolower is undefined.
  std::transform(a_oText.begin(), a_oText.end(), a_oText.begin(), [](unsigned char c) { return std::tolower(c); });
  return a_oText == "true";
}

}  // namespace

CCommonAppInfo& CCommonAppInfoStorage::LoadAppInfo() { return LoadAppInfo(KCDefine::U_DATA_P_COMMON_APP_INFO()); }

CCommonAppInfo& CCommonAppInfoStorage::LoadAppInfo(const std::string& a_oFilePath) {
  CInfoStorageFunc::LoadInfo(a_oFilePath, m_oAppInfo);
  return m_oAppInfo;
}

bool CCommonAppInfoStorage::SaveAppInfo() { return SaveAppInfo(KCDefine::U_DATA_P_COMMON_APP_INFO()); }

bool CCommonAppInfoStorage::SaveAppInfo(const std::string& a_oFilePath) {
  return CInfoStorageFunc::SaveInfo(a_oFilePath, m_oAppInfo);
}

bool CCommonAppInfoStorage::IsNeedAgree(std::string_view a_oCountryCode) const {
  std::string oCode(a_oCountryCode);
  std::transform(oCode.begin(), oCode.end(), oCode.begin(), [](unsigned char c) { return std::toupper(c); });
  auto& oCodes = KCDefine::B_EU_COUNTRY_CODES;
  return oCode == "KR" || std::find(oCodes.begin(), oCodes.end(), oCode) != oCodes.end();
}

bool CCommonAppInfoStorage::IsTestDevice() const { return m_bIsSetupAdsID && IsTestDevice(m_oAdsID); }

bool CCommonAppInfoStorage::IsTestDevice(const std::string& a_oAdsID) const {
  auto& oList = m_stDeviceConfig.m_oAndroidAdsIDList;
  return a_oAdsID == "TestDevice" || std::find(oList.begin(), oList.end(), a_oAdsID) != oList.end();
}

void CCommonAppInfoStorage::SetupDeviceType() {
  const auto& stApp = eng::AppFacts::Instance();
  float fWidth = static_cast<float>(stApp.screenWidth);
  float fHeight = static_cast<float>(stApp.screenHeight);
  // Keeps zero out of the divisions below.
  if (stApp.dpi <= 0.0f || fWidth <= 0.0f || fHeight <= 0.0f) {
    eng::LogWarning("SetupDeviceType: the screen reports no size or dpi; counted as a phone");
    m_eDeviceType = EDeviceType::PHONE;
    return;
  }
  // Pixels divided by dpi give inches. 1600 x 2560 at 320 dpi is 5 x 8 inches, diagonal about 9.4
  // and ratio 1.6, so a tablet; 1080 x 2400 at 400 dpi has a diagonal of about 6.6, so a phone.
  float fDiagonal = std::hypot(fWidth / stApp.dpi, fHeight / stApp.dpi);
  float fRatio = std::max(fWidth, fHeight) / std::min(fWidth, fHeight);
  m_eDeviceType = (fDiagonal > 7.0f && fRatio < 2.0f) ? EDeviceType::TABLET : EDeviceType::PHONE;
}

void CCommonAppInfoStorage::SetupAdsID(const CMainThreadPoster& a_oPoster) {
  // The poster and the reply are captured by value because both lambdas can run after this call
  // has returned. No member is touched until the inner one runs.
  eng::AdvertisingId::Instance().Request([a_oPoster](const eng::AdvertisingIdReply& a_stReply) {
    a_oPoster(KEY_SETUP_ADS_ID_CALLBACK, [a_stReply] {
      // The storage may have been replaced since the request (tests).
      if (!IsCreated()) return;
      // An error leaves the id and both flags as they were, including values from an earlier
      // successful request.
      if (!a_stReply.error.empty()) {
        eng::LogWarning("SetupAdsID: no advertising id: " + a_stReply.error);
        return;
      }
      auto& oStorage = Inst();
      oStorage.m_bIsSetupAdsID = true;
      oStorage.m_oAdsID = a_stReply.id;
      oStorage.m_bIsEnableTracking = a_stReply.trackingEnabled;
    });
  });
}

void CCommonAppInfoStorage::SetupAdsID() {
  SetupAdsID([](const std::string& a_oKey, std::function<void()> a_oCallback) {
    CScheduleManager::AddCallback(a_oKey, std::move(a_oCallback));
  });
}

void CCommonAppInfoStorage::SetupStoreVersion(CDeviceMsgSender& a_oSender) {
  const STProjInfo& stProjInfo = CProjInfoTable::Inst().ProjInfo();
  a_oSender.SendGetStoreVersionMsg(stProjInfo.m_oAppID, std::to_string(stProjInfo.m_stBuildVersion.m_nNumber),
                                   STORE_VERSION_TIMEOUT, [](const std::string&, const std::string& a_oMsg) {
                                     if (IsCreated()) Inst().OnReceiveStoreVersion(a_oMsg);
                                   });
}

void CCommonAppInfoStorage::OnReceiveStoreVersion(const std::string& a_oMsg) {
  // Set before parsing, so even an unreadable reply counts as received; validity is tracked
  // separately. The old version is cleared so that it can't survive a bad reply.
  m_bIsSetupStoreVersion = true;
  m_bIsValidStoreVersion = false;
  m_oStoreVersion.clear();
  // With exceptions switched off, a syntax error gives a discarded value, which is tested next.
  nlohmann::json oReply = nlohmann::json::parse(a_oMsg, nullptr, false);
  if (oReply.is_discarded() || !oReply.is_object()) {
    eng::LogError("store version reply is not a JSON object: '" + a_oMsg + "'");
    return;
  }
  // A missing or non-text field reads as empty. "Result" must therefore be the text "true"; a JSON
  // boolean counts as false.
  auto oText = [&](const char* a_pKey) {
    auto oItr = oReply.find(a_pKey);
    return (oItr != oReply.end() && oItr->is_string()) ? oItr->get<std::string>() : std::string();
  };
  m_oStoreVersion = oText("Version");
  m_bIsValidStoreVersion = ParseBool(oText("Result"));
}

bool CCommonAppInfoStorage::IsNeedUpdateByBuildNumber(int a_nBuildNumber) const {
  return CProjInfoTable::Inst().ProjInfo().m_stBuildVersion.m_nNumber < a_nBuildNumber;
}

bool CCommonAppInfoStorage::IsNeedUpdateByBuildVersion(const std::string& a_oVersion) const {
  auto oVersion = ParseVersion(a_oVersion);
  auto oProjVersion = ParseVersion(CProjInfoTable::Inst().ProjInfo().m_stBuildVersion.m_oVersion);
  return oVersion && oProjVersion && *oVersion > *oProjVersion;
}

bool CCommonAppInfoStorage::IsNeedUpdate(const STBuildVersion& a_stBuildVersion) const {
  // Either test is enough: a higher build number asks for an update even when the version text is
  // equal or can't be parsed.
  return IsNeedUpdateByBuildNumber(a_stBuildVersion.m_nNumber) ||
         IsNeedUpdateByBuildVersion(a_stBuildVersion.m_oVersion);
}

bool CCommonAppInfoStorage::IsNeedUpdate() const {
  return m_bIsSetupStoreVersion && m_bIsValidStoreVersion && IsNeedUpdateByBuildVersion(m_oStoreVersion);
}

/*
 * Runs banner, reward, fullscreen and resume ads through tables that map an ad network to small
 * functions; SetupAdmob fills them for ADMOB. Public calls test the switches and the tables, then
 * run the entry, while SDK and device replies come back through Post and the schedule manager's
 * batch. Init must succeed before a load can start, and a load before a show. Failed loads wait in
 * a list that OnLateUpdate works off, and closing a reward, fullscreen or resume ad asks for the
 * next one. The network's state sits in m_stVariable, which OnDestroy replaces.
 */
#include "framework/services/ads/CAdsManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>

#include "framework/shell/CDeviceMsgSender.h"
#include "framework/shell/schedule/CScheduleManager.h"
#include "platform/core/AppFacts.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdk/AdsSdk.h"

namespace {
// Keys under which Post hands events to the schedule manager, a separate one for each kind of
// event.
constexpr const char* KEY_INIT = "AdsMAdmobInitCallback";
constexpr const char* KEY_BANNER_LOAD = "AdsMAdmobBannerAdsLoadCallback";
constexpr const char* KEY_BANNER_LOAD_FAIL = "AdsMAdmobBannerAdsLoadFailCallback";
constexpr const char* KEY_BANNER_CLOSE = "AdsMAdmobBannerAdsCloseCallback";
constexpr const char* KEY_REWARD_LOAD = "AdsMAdmobRewardAdsLoadCallback";
constexpr const char* KEY_REWARD_LOAD_FAIL = "AdsMAdmobRewardAdsLoadFailCallback";
constexpr const char* KEY_REWARD_RECEIVE = "AdsMAdmobRewardAdsReceiveRewardCallback";
constexpr const char* KEY_REWARD_CLOSE = "AdsMAdmobRewardAdsCloseCallback";
constexpr const char* KEY_FULLSCREEN_LOAD = "AdsMAdmobFullscreenAdsLoadCallback";
constexpr const char* KEY_FULLSCREEN_LOAD_FAIL = "AdsMAdmobFullscreenAdsLoadFailCallback";
constexpr const char* KEY_FULLSCREEN_CLOSE = "AdsMAdmobFullscreenAdsCloseCallback";
constexpr const char* KEY_RESUME_LOAD = "AdsMAdmobResumeAdsLoadCallback";
constexpr const char* KEY_RESUME_LOAD_FAIL = "AdsMAdmobResumeAdsLoadFailCallback";
constexpr const char* KEY_RESUME_CLOSE = "AdsMAdmobResumeAdsCloseCallback";

// RetryKey puts the network's name in place of {0}, giving for example
// "AdsMBannerAdsLoaderInfo_ADMOB". The retry list is keyed by the result, so each ad kind has at
// most one waiting retry per network.
constexpr const char* RETRY_BANNER = "AdsMBannerAdsLoaderInfo_{0}";
constexpr const char* RETRY_REWARD = "AdsMRewardAdsLoaderInfo_{0}";
constexpr const char* RETRY_FULLSCREEN = "AdsMFullscreenAdsLoaderInfo_{0}";
constexpr const char* RETRY_RESUME = "AdsMResumeAdsLoaderInfo_{0}";

constexpr const char* SIMULATOR_DEVICE_ID = "SIMULATOR";

bool IsMobile() { return eng::AppFacts::Instance().isMobile; }

// Posts `a_oFunc` for the manager behind `a_oSelf` to the schedule manager's
// batch; dropped when the manager is gone by then.
void Post(const char* a_pKey, eng::Handle<CAdsManager> a_oSelf, std::function<void(CAdsManager&)> a_oFunc) {
  CScheduleManager::AddCallback(a_pKey, [a_oSelf, oFunc = std::move(a_oFunc)] {
    if (CAdsManager* pSelf = a_oSelf.Get()) oFunc(*pSelf);
  });
}

// The shortest decimal text of an amount ("1", "2.5").
std::string AmountText(double a_dAmount) {
  // The text reads back as the same double and does not depend on the locale. "0" is the fallback
  // should the conversion report an error.
  char oBuffer[64];
  auto stResult = std::to_chars(oBuffer, oBuffer + sizeof(oBuffer), a_dAmount);
  return stResult.ec == std::errc() ? std::string(oBuffer, stResult.ptr) : std::string("0");
}

// "true" / "false" in any letter case; anything else does not parse.
std::optional<bool> ParseBool(const std::string& a_oText) {
  std::string oLower;
  // The cast matters because tolower is undefined for negative char values other than EOF. Spaces
  // are not trimmed, so " true" does not parse.
  for (char c : a_oText) oLower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (oLower == "true") return true;
  if (oLower == "false") return false;
  return std::nullopt;
}
}  // namespace

const char* ToString(EAdsType a_eAdsType) {
  switch (a_eAdsType) {
    case EAdsType::ADMOB:
      return "ADMOB";
    case EAdsType::MAX_VALUE:
      return "MAX_VALUE";
    default:
      return "NONE";
  }
}

CAdsManager::CAdsManager() = default;
CAdsManager::~CAdsManager() = default;

// --- lifecycle -------------------------------------------------------------------------
void CAdsManager::Awake() {
  CSingleton<CAdsManager>::Awake();
  CScheduleManager::Inst().AddComponent(this);
  // Can run before Init because the table entries look up the init flag and the unit IDs when they
  // are called, not when they are stored.
  SetupAdmob();
}

void CAdsManager::OnDestroy() {
  // Banner and fullscreen ads get an explicit Destroy before their owners let go of them; the
  // reward ad is just released by the assignment below.
  if (m_bIsInit) {
    STAdmobVariable& stVar = m_stVariable.m_stAdmobVariable;
    if (stVar.m_oBannerAds) stVar.m_oBannerAds->Destroy();
    if (stVar.m_oFullscreenAds) stVar.m_oFullscreenAds->Destroy();
  }
  // Assigns into the same member, so the references that the table entries hold stay valid. The
  // network's init flag goes back to its default along with the ad objects.
  m_stVariable = STVariable{};
  CSingleton<CAdsManager>::OnDestroy();
}

void CAdsManager::OnApplicationPause(bool a_bIsPause) {
  // Only a return to the foreground after a successful Init gets past this line, which is why the
  // callback is always given false.
  if (a_bIsPause || !m_bIsInit) return;
  if (ResumeAdsPauseCallback) ResumeAdsPauseCallback(this, false);
}

void CAdsManager::OnLateUpdate(float a_fDeltaTime) {
  CSingleton<CAdsManager>::OnLateUpdate(a_fDeltaTime);
  // Unscaled time keeps retries going while the game's time scale is changed. The timer also runs
  // while the list is empty, so a failure after a quiet stretch of RETRY_INTERVAL or more is
  // retried at the next late update.
  m_fSkipTime += CScheduleManager::Inst().UnscaleDeltaTime();
  if (m_oLoadFailAdsInfoList.empty() || m_fSkipTime < RETRY_INTERVAL) return;
  // A loader that fails again adds itself back, later, from its failure event.
  std::map<std::string, STLoadFailAdsInfo> oRetryList;
  // The swap empties the member list before the loaders run. A loader that queues a retry then
  // neither changes the map being walked nor finds its key still taken.
  oRetryList.swap(m_oLoadFailAdsInfoList);
  m_fSkipTime = 0.0f;
  for (auto& [oKey, stInfo] : oRetryList) {
    if (stInfo.m_oCallback) stInfo.m_oCallback(stInfo.m_eAdsType);
  }
}

// --- init ------------------------------------------------------------------------------
void CAdsManager::Init(const STParams& a_stParams, CInitCallback a_oCallback) {
  // A repeated Init reports success at once, with NONE as the network, and ignores the new
  // parameters.
  if (m_bIsInit) {
    if (a_oCallback) a_oCallback(this, EAdsType::NONE, true);
    return;
  }
  // Both are kept until the SDK answers. Another Init before that answer replaces them.
  m_oInitCallback = std::move(a_oCallback);
  m_stParams = a_stParams;
  eng::Handle<CAdsManager> oSelf(this);
  eng::AdsSdk::Instance().Initialize([oSelf](const eng::AdsAdapterStatus& a_oStatus) {
    bool bIsReady = false;
    // One ready adapter is enough: statuses of false and true give true. An empty status list
    // gives false and counts as a failed init.
    for (const auto& [oName, bReady] : a_oStatus) bIsReady = bIsReady || bReady;
    Post(KEY_INIT, oSelf, [bIsReady](CAdsManager& a_oSelf) { a_oSelf.OnAdmobInit(bIsReady); });
  });
}

void CAdsManager::OnAdmobInit(bool a_bIsReady) {
  if (m_bIsInit) return;  // a second completion of an earlier Init
  // The callback is taken out and the member cleared before the call, so a callback that calls
  // Init again can store a new one without losing it afterwards.
  CInitCallback oCallback = std::move(m_oInitCallback);
  m_oInitCallback = nullptr;
  if (!a_bIsReady) {
    // No adapter came up: nothing could load, so the caller hears of the failure
    // and may call Init again.
    eng::LogError("CAdsManager: the ads SDK did not initialise any adapter");
    if (oCallback) oCallback(this, EAdsType::ADMOB, false);
    return;
  }
  // Both flags are set before the callback runs because IsInitAds needs the two of them; the
  // callback can therefore start loads straight away.
  m_bIsInit = true;
  m_stVariable.m_stAdmobVariable.m_bIsInit = true;
  eng::AdsSdk::Instance().SetTestDeviceIds(m_stParams.m_stAdmobParams.m_oAdmobIDList);
  if (oCallback) oCallback(this, EAdsType::ADMOB, true);
}

// --- queries ---------------------------------------------------------------------------
bool CAdsManager::Has(const std::map<EAdsType, CChecker>& a_oList, EAdsType a_eAdsType) {
  // A network with no entry, or with an empty function, counts as "no". SetupAdmob adds entries
  // for ADMOB alone. Testing the function first matters, since calling an empty std::function
  // throws.
  auto oIter = a_oList.find(a_eAdsType);
  return oIter != a_oList.end() && oIter->second && oIter->second();
}

bool CAdsManager::IsInitAds(EAdsType a_eAdsType) const { return m_bIsInit && Has(m_oAdsInitCheckerList, a_eAdsType); }

bool CAdsManager::IsLoadBannerAds(EAdsType a_eAdsType) const {
  // The load and show methods rely on this answer, so turning the switch off makes a loaded banner
  // count as not loaded. The other three ad kinds follow the same pattern with their own switch
  // and table.
  return IsEnableBannerAds && IsMobile() && IsInitAds(a_eAdsType) && Has(m_oBannerAdsLoadCheckerList, a_eAdsType);
}

bool CAdsManager::IsLoadRewardAds(EAdsType a_eAdsType) const {
  return IsEnableRewardAds && IsMobile() && IsInitAds(a_eAdsType) && Has(m_oRewardAdsLoadCheckerList, a_eAdsType);
}

bool CAdsManager::IsLoadFullscreenAds(EAdsType a_eAdsType) const {
  return IsEnableFullscreenAds && IsMobile() && IsInitAds(a_eAdsType) &&
         Has(m_oFullscreenAdsLoadCheckerList, a_eAdsType);
}

bool CAdsManager::IsLoadResumeAds(EAdsType a_eAdsType) const {
  return IsEnableResumeAds && IsMobile() && IsInitAds(a_eAdsType) && Has(m_oResumeAdsLoadCheckerList, a_eAdsType);
}

// --- loads -----------------------------------------------------------------------------
namespace {
template <typename F>
void Run(const std::map<EAdsType, F>& a_oList, EAdsType a_eAdsType) {
  // The counterpart of Has for actions: a missing or empty entry is skipped silently, so callers
  // that must report a result check readiness beforehand.
  auto oIter = a_oList.find(a_eAdsType);
  if (oIter != a_oList.end() && oIter->second) oIter->second();
}
}  // namespace

// Off a mobile platform there is no ads SDK to ask: loads do nothing.
void CAdsManager::LoadBannerAds(EAdsType a_eAdsType) {
  // The first three tests can't be left to IsLoadBannerAds: it also returns false when banners are
  // switched off, off mobile or before init, and its negation would then let the load through. A
  // banner that is already loaded is not loaded again.
  if (IsEnableBannerAds && IsMobile() && IsInitAds(a_eAdsType) && !IsLoadBannerAds(a_eAdsType)) {
    Run(m_oBannerAdsLoaderList, a_eAdsType);
  }
}

void CAdsManager::LoadRewardAds(EAdsType a_eAdsType) {
  if (IsEnableRewardAds && IsMobile() && IsInitAds(a_eAdsType) && !IsLoadRewardAds(a_eAdsType)) {
    Run(m_oRewardAdsLoaderList, a_eAdsType);
  }
}

void CAdsManager::LoadFullscreenAds(EAdsType a_eAdsType) {
  if (IsEnableFullscreenAds && IsMobile() && IsInitAds(a_eAdsType) && !IsLoadFullscreenAds(a_eAdsType)) {
    Run(m_oFullscreenAdsLoaderList, a_eAdsType);
  }
}

void CAdsManager::LoadResumeAds(EAdsType a_eAdsType) {
  if (IsEnableResumeAds && IsMobile() && IsInitAds(a_eAdsType) && !IsLoadResumeAds(a_eAdsType)) {
    Run(m_oResumeAdsLoaderList, a_eAdsType);
  }
}

// --- shows -----------------------------------------------------------------------------
void CAdsManager::ShowBannerAds(EAdsType a_eAdsType, CResultCallback a_oCallback) {
  // Readiness is read once, before the show, and the callback gets that value in the same call.
  // True means a loaded banner was handed to the shower.
  bool bIsLoad = IsLoadBannerAds(a_eAdsType);
  if (bIsLoad) Run(m_oBannerAdsShowerList, a_eAdsType);
  if (a_oCallback) a_oCallback(this, bIsLoad);
}

void CAdsManager::ShowRewardAds(EAdsType a_eAdsType, CRewardCallback a_oRewardCallback,
                                CCloseCallback a_oCloseCallback) {
  // Without a loaded ad the reward callback hears false at once, with a default item, and the
  // close callback is not called. Otherwise both are stored and wait for the reward and close
  // events.
  if (!IsLoadRewardAds(a_eAdsType)) {
    if (a_oRewardCallback) a_oRewardCallback(this, STAdsRewardItem{}, false);
    return;
  }
  // Add-if-absent: the callbacks of a show still in progress stay.
  m_oRewardAdsCallbackList.try_emplace(a_eAdsType, std::move(a_oRewardCallback));
  m_oRewardAdsCloseCallbackList.try_emplace(a_eAdsType, std::move(a_oCloseCallback));
  Run(m_oRewardAdsShowerList, a_eAdsType);
}

void CAdsManager::ShowFullscreenAds(EAdsType a_eAdsType, CResultCallback a_oCallback,
                                    CCloseCallback a_oCloseCallback) {
  bool bIsLoad = IsLoadFullscreenAds(a_eAdsType);
  if (bIsLoad) {
    // Stored before the show starts so that the close event can find it. The result callback below
    // runs as soon as the show was requested and does not wait for the ad to close.
    m_oFullscreenAdsCloseCallbackList.try_emplace(a_eAdsType, std::move(a_oCloseCallback));
    Run(m_oFullscreenAdsShowerList, a_eAdsType);
  }
  if (a_oCallback) a_oCallback(this, bIsLoad);
}

void CAdsManager::ShowResumeAds(EAdsType a_eAdsType, CResultCallback a_oCallback, CCloseCallback a_oCloseCallback) {
  bool bIsLoad = IsLoadResumeAds(a_eAdsType);
  if (bIsLoad) {
    m_oResumeAdsCloseCallbackList.try_emplace(a_eAdsType, std::move(a_oCloseCallback));
    Run(m_oResumeAdsShowerList, a_eAdsType);
  }
  if (a_oCallback) a_oCallback(this, bIsLoad);
}

void CAdsManager::CloseBannerAds(EAdsType a_eAdsType, bool a_bIsRemove) {
  // With banners switched off IsLoadBannerAds is false, so the first half lets the close through.
  // A banner that was on screen before the switch changed can still be taken down.
  if ((!IsEnableBannerAds && IsInitAds(a_eAdsType)) || IsLoadBannerAds(a_eAdsType)) {
    auto oIter = m_oBannerAdsCloserList.find(a_eAdsType);
    if (oIter != m_oBannerAdsCloserList.end() && oIter->second) oIter->second(a_bIsRemove);
  }
}

float CAdsManager::CanvasBannerHeight(float a_fPixelHeight, float a_fScreenWidth, float a_fScreenHeight) {
  // Guards the divisions below; a screen size that is not known yet gives a height of 0.
  if (a_fScreenWidth <= 0.0f || a_fScreenHeight <= 0.0f) return 0.0f;
  float fAspect = a_fScreenWidth / a_fScreenHeight;
  // Narrower than 9:16: the canvas expands in height, so a pixel is worth more units.
  float fRatio = fAspect < 0.5625f - 1e-6f ? a_fScreenWidth / (a_fScreenHeight * 0.5625f) : 1.0f;
  // Converts pixels to units of a canvas 1280 high at 9:16. On 1080x1920 the ratio is 1 and 100
  // pixels give 100 * 1280 / 1920, about 66.7. On 1080x2400 the ratio is 1080 / 1350 = 0.8, so
  // 53.3 / 0.8 gives 66.7 again: equal widths give equal heights. The small margin above keeps
  // rounding from treating an exact 9:16 screen as narrower.
  return a_fPixelHeight * (1280.0f / a_fScreenHeight) / fRatio;
}

float CAdsManager::BannerWidthPixels(float a_fScreenWidth, float a_fScreenHeight) {
  if (a_fScreenWidth <= 0.0f || a_fScreenHeight <= 0.0f) return 0.0f;
  // Caps the banner at the width of a 9:16 area of full height. A 1536x2048 screen gives 2048 *
  // 0.5625 = 1152, while 1080x2400 would give 1350 and stays at 1080.
  return std::min(a_fScreenWidth, std::round(a_fScreenHeight * 0.5625f));
}

void CAdsManager::SetDeviceMsgSender(std::shared_ptr<CDeviceMsgSender> a_oSender) {
  m_oDeviceMsgSender = std::move(a_oSender);
}

// --- retries ---------------------------------------------------------------------------
std::string CAdsManager::RetryKey(const std::string& a_oKeyFmt, EAdsType a_eAdsType) {
  std::string oKey = a_oKeyFmt;
  // Only the first {0} is replaced, and a format without one is used as it stands.
  std::size_t nPos = oKey.find("{0}");
  if (nPos != std::string::npos) oKey.replace(nPos, 3, ToString(a_eAdsType));
  return oKey;
}

void CAdsManager::AddRetry(const std::string& a_oKeyFmt, EAdsType a_eAdsType, CLoader a_oLoader) {
  // Add-if-absent: when the same loader fails twice before the next round, the first entry stays
  // and the load is retried once.
  m_oLoadFailAdsInfoList.try_emplace(RetryKey(a_oKeyFmt, a_eAdsType), STLoadFailAdsInfo{a_eAdsType, std::move(a_oLoader)});
}

// --- the ADMOB network -------------------------------------------------------------------
bool CAdsManager::HasValidID(const char* a_pKey) const {
  auto oIter = m_stParams.m_stAdmobParams.m_oAdsIDList.find(a_pKey);
  // An ID that is present but empty counts as missing, so no ad object is created for it.
  return oIter != m_stParams.m_stAdmobParams.m_oAdsIDList.end() && !oIter->second.empty();
}

const std::string& CAdsManager::UnitID(const char* a_pKey) const {
  // Static because the method returns a reference, which must still be valid after the call when
  // the key is not found.
  static const std::string s_oEmpty;
  auto oIter = m_stParams.m_stAdmobParams.m_oAdsIDList.find(a_pKey);
  return oIter == m_stParams.m_stAdmobParams.m_oAdsIDList.end() ? s_oEmpty : oIter->second;
}

eng::AdsRequest CAdsManager::BuildRequest() {
  STAdmobVariable& stVar = m_stVariable.m_stAdmobVariable;
  // The test device list is built on the first request and reused afterwards. A later change to
  // the parameters does not reach it unless m_stVariable is reset.
  if (!stVar.m_bHasRequestBuilder) {
    stVar.m_bHasRequestBuilder = true;
    stVar.m_oRequestTestDevices = {SIMULATOR_DEVICE_ID};
    for (const auto& oID : m_stParams.m_stAdmobParams.m_oAdmobIDList) stVar.m_oRequestTestDevices.push_back(oID);
  }
  return eng::AdsRequest{stVar.m_oRequestTestDevices};
}

eng::AdsBanner* CAdsManager::AdmobBanner(bool a_bIsCreate) {
  STAdmobVariable& stVar = m_stVariable.m_stAdmobVariable;
  // Created on first use, and only with the switch on, the network initialised and a unit ID
  // present. Otherwise the current pointer is returned, which may be null, so callers test it.
  if (!stVar.m_oBannerAds && a_bIsCreate && IsEnableBannerAds && stVar.m_bIsInit && HasValidID(KEY_BANNER_ADS_ID)) {
    auto ePos = m_stParams.m_eBannerAdsPos == EBannerAdsPos::TOP ? eng::AdsBannerPosition::Top
                                                                  : eng::AdsBannerPosition::Bottom;
    const eng::AppFacts& stFacts = eng::AppFacts::Instance();
    stVar.m_oBannerAds = eng::AdsSdk::Instance().CreateBanner(
        UnitID(KEY_BANNER_ADS_ID), ePos,
        BannerWidthPixels(static_cast<float>(stFacts.screenWidth), static_cast<float>(stFacts.screenHeight)));
    // The event handlers hold a handle rather than `this`, because an event can arrive after the
    // manager is gone. They are attached here, before the caller starts the load, so that no event
    // is missed.
    eng::Handle<CAdsManager> oSelf(this);
    stVar.m_oBannerAds->onLoaded = [oSelf] {
      Post(KEY_BANNER_LOAD, oSelf, [](CAdsManager& a_oSelf) { a_oSelf.OnAdmobBannerLoad(); });
    };
    stVar.m_oBannerAds->onFailedToLoad = [oSelf](const std::string&) {
      Post(KEY_BANNER_LOAD_FAIL, oSelf, [](CAdsManager& a_oSelf) {
        // The retry goes through the public load method, so the switches and the init state are
        // checked afresh when it runs.
        a_oSelf.AddRetry(RETRY_BANNER, EAdsType::ADMOB, [](EAdsType a_eType) { CAdsManager::Inst().LoadBannerAds(a_eType); });
      });
    };
    stVar.m_oBannerAds->onClosed = [oSelf] { Post(KEY_BANNER_CLOSE, oSelf, [](CAdsManager&) {}); };
  }
  return stVar.m_oBannerAds.get();
}

eng::AdsRewarded* CAdsManager::AdmobRewarded(bool a_bIsCreate) {
  STAdmobVariable& stVar = m_stVariable.m_stAdmobVariable;
  // A reward ad object is dropped after a failed load and after closing, so the next load passes
  // this test and creates a new one.
  if (!stVar.m_oRewardAds && a_bIsCreate && IsEnableRewardAds && stVar.m_bIsInit && HasValidID(KEY_REWARD_ADS_ID)) {
    stVar.m_oRewardAds = eng::AdsSdk::Instance().CreateRewarded(UnitID(KEY_REWARD_ADS_ID));
    eng::Handle<CAdsManager> oSelf(this);
    stVar.m_oRewardAds->onLoaded = [oSelf] { Post(KEY_REWARD_LOAD, oSelf, [](CAdsManager&) {}); };
    stVar.m_oRewardAds->onFailedToLoad = [oSelf](const std::string&) {
      Post(KEY_REWARD_LOAD_FAIL, oSelf, [](CAdsManager& a_oSelf) { a_oSelf.OnAdmobRewardLoadFail(); });
    };
    stVar.m_oRewardAds->onEarnedReward = [oSelf](const eng::AdsReward& a_stReward) {
      // Captures a copy of the reward, because the posted function runs after the SDK's handler
      // and its reference argument may be gone by then.
      Post(KEY_REWARD_RECEIVE, oSelf, [a_stReward](CAdsManager& a_oSelf) {
        a_oSelf.OnAdmobReward(true, a_stReward.type, a_stReward.amount);
      });
    };
    stVar.m_oRewardAds->onClosed = [oSelf] {
      Post(KEY_REWARD_CLOSE, oSelf, [](CAdsManager& a_oSelf) { a_oSelf.OnAdmobRewardClose(); });
    };
  }
  return stVar.m_oRewardAds.get();
}

eng::AdsInterstitial* CAdsManager::AdmobInterstitial(bool a_bIsCreate) {
  STAdmobVariable& stVar = m_stVariable.m_stAdmobVariable;
  if (!stVar.m_oFullscreenAds && a_bIsCreate && IsEnableFullscreenAds && stVar.m_bIsInit &&
      HasValidID(KEY_FULLSCREEN_ADS_ID)) {
    stVar.m_oFullscreenAds = eng::AdsSdk::Instance().CreateInterstitial(UnitID(KEY_FULLSCREEN_ADS_ID));
    eng::Handle<CAdsManager> oSelf(this);
    stVar.m_oFullscreenAds->onLoaded = [oSelf] { Post(KEY_FULLSCREEN_LOAD, oSelf, [](CAdsManager&) {}); };
    // Unlike the reward ad, the object stays after a failed load, and the retry calls Load on it
    // again.
    stVar.m_oFullscreenAds->onFailedToLoad = [oSelf](const std::string&) {
      Post(KEY_FULLSCREEN_LOAD_FAIL, oSelf, [](CAdsManager& a_oSelf) {
        a_oSelf.AddRetry(RETRY_FULLSCREEN, EAdsType::ADMOB,
                         [](EAdsType a_eType) { CAdsManager::Inst().LoadFullscreenAds(a_eType); });
      });
    };
    stVar.m_oFullscreenAds->onClosed = [oSelf] {
      Post(KEY_FULLSCREEN_CLOSE, oSelf, [](CAdsManager& a_oSelf) { a_oSelf.OnAdmobFullscreenClose(); });
    };
  }
  return stVar.m_oFullscreenAds.get();
}

void CAdsManager::SetupAdmob() {
  const EAdsType eType = EAdsType::ADMOB;
  STAdmobVariable& stVar = m_stVariable.m_stAdmobVariable;
  // The checkers refer to a member of this manager and so must not outlive it. try_emplace leaves
  // existing entries alone, so running the setup twice changes nothing.
  m_oAdsInitCheckerList.try_emplace(eType, [&stVar] { return stVar.m_bIsInit; });
  m_oBannerAdsIDCheckerList.try_emplace(eType, [this] { return HasValidID(KEY_BANNER_ADS_ID); });
  m_oRewardAdsIDCheckerList.try_emplace(eType, [this] { return HasValidID(KEY_REWARD_ADS_ID); });
  m_oFullscreenAdsIDCheckerList.try_emplace(eType, [this] { return HasValidID(KEY_FULLSCREEN_ADS_ID); });
  m_oResumeAdsIDCheckerList.try_emplace(eType, [this] { return HasValidID(KEY_RESUME_ADS_ID); });

  // The banner's readiness is a flag set by OnAdmobBannerLoad and cleared by the closer, whereas
  // reward and fullscreen ads are asked directly through IsLoaded.
  m_oBannerAdsLoadCheckerList.try_emplace(eType, [&stVar] { return stVar.m_oBannerAds && stVar.m_bIsLoadBannerAds; });
  m_oRewardAdsLoadCheckerList.try_emplace(eType, [&stVar] { return stVar.m_oRewardAds && stVar.m_oRewardAds->IsLoaded(); });
  m_oFullscreenAdsLoadCheckerList.try_emplace(
      eType, [&stVar] { return stVar.m_oFullscreenAds && stVar.m_oFullscreenAds->IsLoaded(); });
  // There is no SDK object here for resume ads; the flag follows the replies to device messages.
  m_oResumeAdsLoadCheckerList.try_emplace(eType, [&stVar] { return stVar.m_bIsLoadResumeAds; });

  // Loaders pass true and may create the ad object, while the shower entries pass false and can
  // only show one that exists.
  m_oBannerAdsLoaderList.try_emplace(eType, [this] {
    if (eng::AdsBanner* pBanner = AdmobBanner(true)) pBanner->Load(BuildRequest());
  });
  m_oRewardAdsLoaderList.try_emplace(eType, [this] {
    if (eng::AdsRewarded* pRewarded = AdmobRewarded(true)) pRewarded->Load(BuildRequest());
  });
  m_oFullscreenAdsLoaderList.try_emplace(eType, [this] {
    if (eng::AdsInterstitial* pInterstitial = AdmobInterstitial(true)) pInterstitial->Load(BuildRequest());
  });
  m_oResumeAdsLoaderList.try_emplace(eType, [this] {
    // Resume ads are loaded by a device message, so they need a sender as well as an ID. Without
    // either, the load ends quietly and no retry is queued.
    if (!HasValidID(KEY_RESUME_ADS_ID) || !m_oDeviceMsgSender) return;
    eng::Handle<CAdsManager> oSelf(this);
    m_oDeviceMsgSender->Send(MSG_LOAD_RESUME_ADS, "", [oSelf](const std::string&, const std::string& a_oMsg) {
      std::optional<bool> oLoaded = ParseBool(a_oMsg);
      // "TRUE" is posted under the load key and "false" under the fail key. Unparsable text also
      // goes under the fail key, but reaches OnAdmobResumeLoad as an empty value, which it treats
      // differently from false.
      Post(oLoaded.value_or(false) ? KEY_RESUME_LOAD : KEY_RESUME_LOAD_FAIL, oSelf,
           [oLoaded](CAdsManager& a_oSelf) { a_oSelf.OnAdmobResumeLoad(oLoaded); });
    });
  });

  m_oBannerAdsShowerList.try_emplace(eType, [this] {
    eng::AdsBanner* pBanner = AdmobBanner(false);
    if (pBanner == nullptr) return;
    pBanner->Show();
    // The height is read after Show and kept twice: in pixels as the SDK reports it, and in canvas
    // units.
    m_fOriginBannerAdsHeight = pBanner->GetHeightInPixels();
    const eng::AppFacts& stFacts = eng::AppFacts::Instance();
    m_fBannerAdsHeight = CanvasBannerHeight(m_fOriginBannerAdsHeight, static_cast<float>(stFacts.screenWidth),
                                            static_cast<float>(stFacts.screenHeight));
  });
  m_oRewardAdsShowerList.try_emplace(eType, [this] {
    if (eng::AdsRewarded* pRewarded = AdmobRewarded(false)) pRewarded->Show();
  });
  m_oFullscreenAdsShowerList.try_emplace(eType, [this] {
    if (eng::AdsInterstitial* pInterstitial = AdmobInterstitial(false)) pInterstitial->Show();
  });
  m_oResumeAdsShowerList.try_emplace(eType, [this] {
    if (!m_oDeviceMsgSender) return;
    eng::Handle<CAdsManager> oSelf(this);
    // Any reply counts as the end of the show; its text is not looked at.
    m_oDeviceMsgSender->Send(MSG_SHOW_RESUME_ADS, "", [oSelf](const std::string&, const std::string&) {
      Post(KEY_RESUME_CLOSE, oSelf, [](CAdsManager& a_oSelf) { a_oSelf.OnAdmobResumeClose(); });
    });
  });

  m_oBannerAdsCloserList.try_emplace(eType, [this](bool a_bIsRemove) {
    STAdmobVariable& stAdmob = m_stVariable.m_stAdmobVariable;
    if (eng::AdsBanner* pBanner = AdmobBanner(true)) pBanner->Hide();
    // Whether the banner is removed or just hidden, it counts as not loaded from here on, so a new
    // load is needed before it can be shown again.
    stAdmob.m_bIsLoadBannerAds = false;
    m_fBannerAdsHeight = 0.0f;
    // With removal the next load creates a new banner; without it the hidden object is kept and
    // loaded again.
    if (a_bIsRemove && stAdmob.m_oBannerAds) {
      stAdmob.m_oBannerAds->Destroy();
      stAdmob.m_oBannerAds.reset();
    }
  });
}

// --- main-thread event handling ----------------------------------------------------------
void CAdsManager::OnAdmobBannerLoad() {
  // Has to be set before ShowBannerAds runs, since that method does nothing with a banner that
  // does not count as loaded.
  m_stVariable.m_stAdmobVariable.m_bIsLoadBannerAds = true;
  eng::Handle<CAdsManager> oSelf(this);
  auto oShow = [oSelf] {
    if (CAdsManager* pSelf = oSelf.Get()) pSelf->ShowBannerAds(EAdsType::ADMOB, nullptr);
  };
  // A loaded banner is shown without a further request, at the end of the frame if there is a
  // world to schedule it and at once otherwise. The handle is resolved only when the show runs, in
  // case the manager goes away in between.
  if (eng::World* pWorld = GetNode()->GetWorld()) {
    pWorld->RunAtEndOfFrame(oShow);
  } else {
    oShow();
  }
}

void CAdsManager::OnAdmobRewardLoadFail() {
  // Dropping the object makes the retry create a fresh one with its handlers attached.
  m_stVariable.m_stAdmobVariable.m_oRewardAds.reset();
  AddRetry(RETRY_REWARD, EAdsType::ADMOB, [](EAdsType a_eType) { CAdsManager::Inst().LoadRewardAds(a_eType); });
}

void CAdsManager::OnAdmobReward(bool a_bHasReward, const std::string& a_oType, double a_dAmount) {
  STAdsRewardItem stItem = a_bHasReward ? STAdsRewardItem{a_oType, AmountText(a_dAmount)} : STAdsRewardItem{"", "0"};
  auto oIter = m_oRewardAdsCallbackList.find(EAdsType::ADMOB);
  if (oIter == m_oRewardAdsCallbackList.end()) return;
  // Moved out and erased before the call, so one show pays out at most once and a callback that
  // starts another show finds the slot free. The other close and reward handlers use the same
  // order.
  CRewardCallback oCallback = std::move(oIter->second);
  m_oRewardAdsCallbackList.erase(oIter);
  if (oCallback) oCallback(this, stItem, true);
}

void CAdsManager::OnAdmobRewardClose() {
  // A shown reward ad is used up. Releasing it first makes IsLoadRewardAds false, for the close
  // callback as well as for the load at the end.
  m_stVariable.m_stAdmobVariable.m_oRewardAds.reset();
  auto oIter = m_oRewardAdsCloseCallbackList.find(EAdsType::ADMOB);
  if (oIter != m_oRewardAdsCloseCallbackList.end()) {
    CCloseCallback oCallback = std::move(oIter->second);
    m_oRewardAdsCloseCallbackList.erase(oIter);
    // A reward handled after the close is dropped.
    m_oRewardAdsCallbackList.erase(EAdsType::ADMOB);
    if (oCallback) oCallback(this);
  }
  // Runs even when no close callback was stored, so the next ad is requested after each close.
  LoadRewardAds(EAdsType::ADMOB);
}

void CAdsManager::OnAdmobFullscreenClose() {
  STAdmobVariable& stVar = m_stVariable.m_stAdmobVariable;
  // Destroy must come before the reset, which gives up the pointer it is called through.
  if (stVar.m_oFullscreenAds) stVar.m_oFullscreenAds->Destroy();
  stVar.m_oFullscreenAds.reset();
  auto oIter = m_oFullscreenAdsCloseCallbackList.find(EAdsType::ADMOB);
  if (oIter != m_oFullscreenAdsCloseCallbackList.end()) {
    CCloseCallback oCallback = std::move(oIter->second);
    m_oFullscreenAdsCloseCallbackList.erase(oIter);
    if (oCallback) oCallback(this);
  }
  // Comes after the callback; if that already got an ad loaded, the readiness test makes this call
  // do nothing.
  LoadFullscreenAds(EAdsType::ADMOB);
}

void CAdsManager::OnAdmobResumeLoad(std::optional<bool> a_oLoaded) {
  // An empty value clears the flag just as false does, but only an explicit false queues a retry
  // below.
  m_stVariable.m_stAdmobVariable.m_bIsLoadResumeAds = a_oLoaded.value_or(false);
  if (a_oLoaded.has_value() && !*a_oLoaded) {
    AddRetry(RETRY_RESUME, EAdsType::ADMOB, [](EAdsType a_eType) { CAdsManager::Inst().LoadResumeAds(a_eType); });
  }
}

void CAdsManager::OnAdmobResumeClose() {
  // Cleared before the callback and the reload: while it is set, LoadResumeAds takes the ad for
  // ready and sends no message.
  m_stVariable.m_stAdmobVariable.m_bIsLoadResumeAds = false;
  auto oIter = m_oResumeAdsCloseCallbackList.find(EAdsType::ADMOB);
  if (oIter != m_oResumeAdsCloseCallbackList.end()) {
    CCloseCallback oCallback = std::move(oIter->second);
    m_oResumeAdsCloseCallbackList.erase(oIter);
    if (oCallback) oCallback(this);
  }
  LoadResumeAds(EAdsType::ADMOB);
}

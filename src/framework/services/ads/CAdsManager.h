#pragma once
// The app-wide owner of all advertising: a banner, rewarded ads, full-screen
// (interstitial) ads and resume (app-open) ads of one ad network (ADMOB).
//
// Banner, rewarded and full-screen ads go through the mobile ads SDK
// (eng::AdsSdk); resume ads through the native plug-in (a CDeviceMsgSender given
// with SetDeviceMsgSender; without one, resume ads never load). Every format is
// kept loaded: after a show ends it reloads, after a load failure it retries (the
// first retry on the frame after the failure is handled when the manager was
// quiet for 5 s, later ones every 5 s; without limit).
//
// Threads: SDK events and plug-in replies may arrive on any thread. Their handlers
// only post a closure with CScheduleManager::AddCallback under a fixed key
// ("AdsMAdmob..."); every state change happens on the main thread when that batch
// runs. Everything else here: main thread only.
//
// Off a mobile platform (eng::AppFacts::isMobile false), before Init completes,
// with a format switched off or with its unit id missing, nothing loads, the
// IsLoad... queries are false and shows report false.
//
// Callbacks receive the manager for immediate use only (keep InstHandle()).
// A caller's rewarded callbacks: the reward callback runs at most once, only when
// the reward is handled before the close; the close callback runs once when the
// ad closes. A rewarded show that finds no loaded ad calls the reward callback at
// once with an empty item and false.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/shell/base/CSingleton.h"
#include "framework/storage/CPluginInfoTable.h"

namespace eng {
struct AdsRequest;
class AdsBanner;
class AdsRewarded;
class AdsInterstitial;
}  // namespace eng
class CDeviceMsgSender;

// The reward reported to the caller: the type the network names (or empty) and
// the amount as decimal text ("0" without a reward object).
struct STAdsRewardItem {
  std::string m_oID;
  std::string m_oValue;
};

class CAdsManager : public CSingleton<CAdsManager> {
 public:
  using CInitCallback = std::function<void(CAdsManager* a_oSender, EAdsType a_eAdsType, bool a_bIsSuccess)>;
  using CRewardCallback =
      std::function<void(CAdsManager* a_oSender, const STAdsRewardItem& a_stRewardItem, bool a_bIsSuccess)>;
  using CCloseCallback = std::function<void(CAdsManager* a_oSender)>;
  using CResultCallback = std::function<void(CAdsManager* a_oSender, bool a_bIsSuccess)>;
  using CLoader = std::function<void(EAdsType a_eAdsType)>;

  // Keys of the unit ids in STAdmobParams::m_oAdsIDList.
  static constexpr const char* KEY_BANNER_ADS_ID = "AdsMBannerAdsID";
  static constexpr const char* KEY_REWARD_ADS_ID = "AdsMRewardAdsID";
  static constexpr const char* KEY_FULLSCREEN_ADS_ID = "AdsMFullscreenAdsID";
  static constexpr const char* KEY_RESUME_ADS_ID = "AdsMResumeAdsID";

  static constexpr float RETRY_INTERVAL = 5.0f;
  static constexpr const char* MSG_LOAD_RESUME_ADS = "LoadResumeAds";
  static constexpr const char* MSG_SHOW_RESUME_ADS = "ShowResumeAds";

  struct STAdmobParams {
    std::vector<std::string> m_oAdmobIDList;            // test device ids
    std::map<std::string, std::string> m_oAdsIDList;  // unit id per format (keys above)
  };

  struct STParams {
    EAdsType m_eDefAdsType = EAdsType::NONE;
    EBannerAdsPos m_eBannerAdsPos = EBannerAdsPos::NONE;
    STAdmobParams m_stAdmobParams;
  };

  struct STLoadFailAdsInfo {
    EAdsType m_eAdsType = EAdsType::NONE;
    CLoader m_oCallback;
  };

  CAdsManager();
  ~CAdsManager() override;

  // Once per process; a second call reports (NONE, true) at once.
  virtual void Init(const STParams& a_stParams, CInitCallback a_oCallback);

  bool IsInit() const { return m_bIsInit; }
  bool IsInitAds(EAdsType a_eAdsType) const;

  bool IsLoadBannerAds(EAdsType a_eAdsType) const;
  bool IsLoadRewardAds(EAdsType a_eAdsType) const;
  bool IsLoadFullscreenAds(EAdsType a_eAdsType) const;
  bool IsLoadResumeAds(EAdsType a_eAdsType) const;

  void LoadBannerAds(EAdsType a_eAdsType);
  void LoadRewardAds(EAdsType a_eAdsType);
  void LoadFullscreenAds(EAdsType a_eAdsType);
  void LoadResumeAds(EAdsType a_eAdsType);

  void ShowBannerAds(EAdsType a_eAdsType, CResultCallback a_oCallback);
  void ShowRewardAds(EAdsType a_eAdsType, CRewardCallback a_oRewardCallback, CCloseCallback a_oCloseCallback);
  void ShowFullscreenAds(EAdsType a_eAdsType, CResultCallback a_oCallback, CCloseCallback a_oCloseCallback);
  void ShowResumeAds(EAdsType a_eAdsType, CResultCallback a_oCallback, CCloseCallback a_oCloseCallback);
  void CloseBannerAds(EAdsType a_eAdsType, bool a_bIsRemove);

  // Enable switches (all on when created).
  bool IsEnableBannerAds = true;
  bool IsEnableRewardAds = true;
  bool IsEnableFullscreenAds = true;
  bool IsEnableResumeAds = true;

  // Banner height in canvas units (0 while no banner shows) and in pixels.
  float BannerAdsHeight() const { return m_fBannerAdsHeight; }
  float OriginBannerAdsHeight() const { return m_fOriginBannerAdsHeight; }
  // Canvas units of a banner `a_fPixelHeight` pixels high on a screen of the given size.
  static float CanvasBannerHeight(float a_fPixelHeight, float a_fScreenWidth, float a_fScreenHeight);
  // Pixel width of the banner: the 9:16 design strip of the screen (the whole
  // width of a screen narrower than that), so on a wide screen it stays between
  // the side blinds; 0 (across the screen) before the screen is known.
  static float BannerWidthPixels(float a_fScreenWidth, float a_fScreenHeight);

  // Called with (manager, false) when the app returns to the foreground after Init.
  CResultCallback ResumeAdsPauseCallback;

  // The plug-in sender resume ads go through (null: resume ads never load).
  void SetDeviceMsgSender(std::shared_ptr<CDeviceMsgSender> a_oSender);

  const STParams& Params() const { return m_stParams; }
  std::size_t NumPendingRetries() const { return m_oLoadFailAdsInfoList.size(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 public:
  void OnLateUpdate(float a_fDeltaTime) override;
  // The app pauses (true) or returns to the foreground (false).
  void OnApplicationPause(bool a_bIsPause);

 private:
  struct STAdmobVariable {
    bool m_bIsInit = false;
    bool m_bIsLoadBannerAds = false;
    bool m_bIsLoadResumeAds = false;
    std::shared_ptr<eng::AdsBanner> m_oBannerAds;
    std::shared_ptr<eng::AdsRewarded> m_oRewardAds;
    std::shared_ptr<eng::AdsInterstitial> m_oFullscreenAds;
    bool m_bHasRequestBuilder = false;
    std::vector<std::string> m_oRequestTestDevices;
  };
  struct STVariable {
    STAdmobVariable m_stAdmobVariable;
  };

  using CChecker = std::function<bool()>;
  using CAction = std::function<void()>;

  void SetupAdmob();
  void AddRetry(const std::string& a_oKeyFmt, EAdsType a_eAdsType, CLoader a_oLoader);
  static std::string RetryKey(const std::string& a_oKeyFmt, EAdsType a_eAdsType);
  static bool Has(const std::map<EAdsType, CChecker>& a_oList, EAdsType a_eAdsType);
  bool HasValidID(const char* a_pKey) const;
  const std::string& UnitID(const char* a_pKey) const;
  eng::AdsRequest BuildRequest();

  // Admob network functions (main thread).
  eng::AdsBanner* AdmobBanner(bool a_bIsCreate);
  eng::AdsRewarded* AdmobRewarded(bool a_bIsCreate);
  eng::AdsInterstitial* AdmobInterstitial(bool a_bIsCreate);
  void OnAdmobInit(bool a_bIsReady);
  void OnAdmobBannerLoad();
  void OnAdmobRewardLoadFail();
  void OnAdmobReward(bool a_bHasReward, const std::string& a_oType, double a_dAmount);
  void OnAdmobRewardClose();
  void OnAdmobFullscreenClose();
  void OnAdmobResumeLoad(std::optional<bool> a_oLoaded);
  void OnAdmobResumeClose();

  float m_fSkipTime = 0.0f;
  STParams m_stParams;
  STVariable m_stVariable;
  CInitCallback m_oInitCallback;

  std::map<EAdsType, CChecker> m_oAdsInitCheckerList;
  std::map<EAdsType, CChecker> m_oBannerAdsIDCheckerList;
  std::map<EAdsType, CChecker> m_oRewardAdsIDCheckerList;
  std::map<EAdsType, CChecker> m_oFullscreenAdsIDCheckerList;
  std::map<EAdsType, CChecker> m_oResumeAdsIDCheckerList;
  std::map<EAdsType, CChecker> m_oBannerAdsLoadCheckerList;
  std::map<EAdsType, CChecker> m_oRewardAdsLoadCheckerList;
  std::map<EAdsType, CChecker> m_oFullscreenAdsLoadCheckerList;
  std::map<EAdsType, CChecker> m_oResumeAdsLoadCheckerList;
  std::map<EAdsType, CAction> m_oBannerAdsLoaderList;
  std::map<EAdsType, CAction> m_oRewardAdsLoaderList;
  std::map<EAdsType, CAction> m_oFullscreenAdsLoaderList;
  std::map<EAdsType, CAction> m_oResumeAdsLoaderList;
  std::map<EAdsType, CAction> m_oBannerAdsShowerList;
  std::map<EAdsType, CAction> m_oRewardAdsShowerList;
  std::map<EAdsType, CAction> m_oFullscreenAdsShowerList;
  std::map<EAdsType, CAction> m_oResumeAdsShowerList;
  std::map<EAdsType, std::function<void(bool)>> m_oBannerAdsCloserList;

  std::map<EAdsType, CCloseCallback> m_oRewardAdsCloseCallbackList;
  std::map<EAdsType, CCloseCallback> m_oFullscreenAdsCloseCallbackList;
  std::map<EAdsType, CCloseCallback> m_oResumeAdsCloseCallbackList;
  std::map<EAdsType, CRewardCallback> m_oRewardAdsCallbackList;

  std::map<std::string, STLoadFailAdsInfo> m_oLoadFailAdsInfoList;

  bool m_bIsInit = false;
  float m_fBannerAdsHeight = 0.0f;
  float m_fOriginBannerAdsHeight = 0.0f;
  std::shared_ptr<CDeviceMsgSender> m_oDeviceMsgSender;
};

// Name of an ad type ("ADMOB", "NONE").
const char* ToString(EAdsType a_eAdsType);

#pragma once
// Fixture of the ads tests: the shell's world and main loop, a device (isMobile)
// with a 720 x 1280 screen at 320 dpi, the ads SDK stand-in answering at the next
// queue drain, rewarded test ads that end at once, and the unit ids of all four
// formats. The app facts are a service: every reset (Fresh) makes them anew.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/services/ads/CAdsManager.h"
#include "framework/shell/ShellTestSupport.h"
#include "platform/core/AppFacts.h"
#include "platform/sdk/AdsSdk.h"

namespace ads_test {

class AdsTest : public shell_test::ShellTest {
 protected:
  AdsTest() { Device(); }

  // Fresh services on the test device.
  void FreshDevice() {
    Fresh();
    Device();
  }
  static void Device() {
    eng::AppFacts& stFacts = eng::AppFacts::Instance();
    stFacts.isMobile = true;
    stFacts.screenWidth = 720;
    stFacts.screenHeight = 1280;
    stFacts.dpi = 320.0f;
    stFacts.rewardAdSeconds = 0.0;
    Sdk().SetMode(eng::StandInService::Mode::Immediate);
  }

  static eng::AdsSdk& Sdk() { return eng::AdsSdk::Instance(); }
  static CAdsManager& Ads() { return CAdsManager::Inst(); }

  static CAdsManager::STParams Params() {
    CAdsManager::STParams stParams;
    stParams.m_eDefAdsType = EAdsType::ADMOB;
    stParams.m_eBannerAdsPos = EBannerAdsPos::BOTTOM;
    stParams.m_stAdmobParams.m_oAdmobIDList = {"TEST-DEVICE-1"};
    stParams.m_stAdmobParams.m_oAdsIDList = {{CAdsManager::KEY_BANNER_ADS_ID, "banner-unit"},
                                             {CAdsManager::KEY_REWARD_ADS_ID, "reward-unit"},
                                             {CAdsManager::KEY_FULLSCREEN_ADS_ID, "fullscreen-unit"},
                                             {CAdsManager::KEY_RESUME_ADS_ID, "resume-unit"}};
    return stParams;
  }

  // Runs frames of 1/30 s for about a_fSeconds of real time.
  void RunFor(float a_fSeconds) { Frames(static_cast<int>(a_fSeconds * 30.0f + 0.5f)); }

  // Init with Params(), run until it completes; returns whether it succeeded.
  bool InitAds(const CAdsManager::STParams& a_stParams = Params()) {
    bool bDone = false, bSuccess = false;
    Ads().Init(a_stParams, [&](CAdsManager*, EAdsType, bool a_bIsSuccess) {
      bDone = true;
      bSuccess = a_bIsSuccess;
    });
    for (int i = 0; i < 30 && !bDone; ++i) Frames(1);
    return bDone && bSuccess;
  }

  // Runs frames until a_oDone holds (at most a_fSeconds); returns whether it did.
  template <typename F>
  bool RunUntil(F a_oDone, float a_fSeconds = 2.0f) {
    for (int i = 0; i < static_cast<int>(a_fSeconds * 30.0f) && !a_oDone(); ++i) Frames(1);
    return a_oDone();
  }
};

}  // namespace ads_test

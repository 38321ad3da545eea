/*
 * Start gives the ads manager its sender and calls Init, and the Init callback then requests the
 * four loads, since nothing loads before Init completes. The buttons are wired without waiting for
 * that, so an early tap simply ends in "Not loaded yet". Callbacks report through SetResult,
 * reached by a handle to the component.
 */
#include "framework/services/ads/CAdsSample.h"

#include <memory>

#include "framework/services/ads/CAdsManager.h"
#include "framework/shell/CDeviceMsgSender.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {
// The plug-in's handling of the resume-ad commands, on the SDK stand-in.
class CSampleResumeSender : public CDeviceMsgSender {
 public:
  // The reply repeats the command, with "true" or "false" for a load and an empty text for a show.
  // Command and callback are copied into the closures because the SDK may answer after Send has
  // returned. Other commands get no reply.
  void Send(const std::string& a_oCmd, const std::string&, CReplyCallback a_oCallback) override {
    if (a_oCmd == CAdsManager::MSG_LOAD_RESUME_ADS) {
      eng::AdsSdk::Instance().LoadResumeAd([a_oCmd, a_oCallback](bool a_bIsLoaded) {
        if (a_oCallback) a_oCallback(a_oCmd, a_bIsLoaded ? "true" : "false");
      });
    } else if (a_oCmd == CAdsManager::MSG_SHOW_RESUME_ADS) {
      eng::AdsSdk::Instance().ShowResumeAd([a_oCmd, a_oCallback] {
        if (a_oCallback) a_oCallback(a_oCmd, "");
      });
    }
  }
};

// If the world, the node or its button is missing, the function is dropped silently and the scene
// runs on without that button.
void OnClick(const char* a_pName, std::function<void()> a_oFunc) {
  eng::World* pWorld = eng::World::Current();
  eng::Node* pNode = pWorld != nullptr ? pWorld->FindNode(a_pName) : nullptr;
  if (auto* pButton = pNode != nullptr ? pNode->GetComponent<eng::Button>() : nullptr) {
    pButton->onClick.AddListener(std::move(a_oFunc));
  }
}
}  // namespace

void CAdsSample::SetResult(const std::string& a_oText) {
  eng::Node* pNode = GetNode()->GetWorld()->FindNode("txt_result");
  if (auto* pText = pNode != nullptr ? pNode->GetComponent<eng::Text>() : nullptr) pText->SetText(a_oText);
}

void CAdsSample::Start() {
  CComponent::Start();
  CAdsManager& oAds = CAdsManager::Inst();
  // Set before Init, so the sender is in place when the Init callback asks for the resume ad.
  oAds.SetDeviceMsgSender(std::make_shared<CSampleResumeSender>());
  CAdsManager::STParams stParams;
  stParams.m_eDefAdsType = EAdsType::ADMOB;
  stParams.m_eBannerAdsPos = EBannerAdsPos::BOTTOM;
  stParams.m_stAdmobParams.m_oAdsIDList = {{CAdsManager::KEY_BANNER_ADS_ID, "sample-banner"},
                                           {CAdsManager::KEY_REWARD_ADS_ID, "sample-reward"},
                                           {CAdsManager::KEY_FULLSCREEN_ADS_ID, "sample-fullscreen"},
                                           {CAdsManager::KEY_RESUME_ADS_ID, "sample-resume"}};
  // The manager is app-wide and can outlive this scene, so the callbacks hold a handle instead of
  // a bare pointer and skip the text once the component is gone.
  eng::Handle<CAdsSample> oSelf(this);
  oAds.Init(stParams, [oSelf](CAdsManager* a_oAds, EAdsType a_eType, bool a_bIsSuccess) {
    if (CAdsSample* pSelf = oSelf.Get()) pSelf->SetResult(a_bIsSuccess ? "Tap a button" : "Ads failed to start");
    if (!a_bIsSuccess) return;
    a_oAds->LoadBannerAds(a_eType);
    a_oAds->LoadRewardAds(a_eType);
    a_oAds->LoadFullscreenAds(a_eType);
    a_oAds->LoadResumeAds(a_eType);
  });

  auto oSay = [oSelf](const std::string& a_oText) {
    if (CAdsSample* pSelf = oSelf.Get()) pSelf->SetResult(a_oText);
  };
  OnClick("btn_fullscreen", [oSay] {
    CAdsManager::Inst().ShowFullscreenAds(
        EAdsType::ADMOB, [oSay](CAdsManager*, bool a_bIsShown) { oSay(a_bIsShown ? "Full-screen ad" : "Not loaded yet"); },
        [oSay](CAdsManager*) { oSay("Full-screen ad closed"); });
  });
  OnClick("btn_reward", [oSay] {
    // Written before the show: without a loaded ad the reward callback runs inside ShowRewardAds,
    // and setting this text afterwards would hide its "Not loaded yet".
    oSay("Rewarded ad");
    CAdsManager::Inst().ShowRewardAds(
        EAdsType::ADMOB,
        [oSay](CAdsManager*, const STAdsRewardItem& a_stItem, bool a_bIsSuccess) {
          // An item with value "10" and type "coins" gives "Reward: 10 coins". No close callback
          // is passed, so this text stays after the ad closes.
          oSay(a_bIsSuccess ? "Reward: " + a_stItem.m_oValue + " " + a_stItem.m_oID : "Not loaded yet");
        },
        nullptr);
  });
  OnClick("btn_resume", [oSay] {
    CAdsManager::Inst().ShowResumeAds(
        EAdsType::ADMOB, [oSay](CAdsManager*, bool a_bIsShown) { oSay(a_bIsShown ? "Resume ad" : "Not loaded yet"); },
        [oSay](CAdsManager*) { oSay("Resume ad closed"); });
  });
}

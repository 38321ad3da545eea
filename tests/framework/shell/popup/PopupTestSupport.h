/*
 * Builds the canvas and popup root before each test, opens sample popups below that root, and
 * reads back the stack and the time scale. Tests advance time by frames, so nothing waits on a
 * real clock. A derived fixture that replaces SetUp without calling this one has no popup root for
 * Open to use.
 */
#pragma once
// A shell world with the real navigation stack in the hooks, a 720 x 1280 canvas
// with a popup root, and the shipped sample popup template to open.
#include <gtest/gtest.h>

#include <string>

#include "framework/shell/ShellTestSupport.h"
#include "framework/shell/popup/CNavStackManager.h"
#include "framework/shell/popup/CPopupComponents.h"
#include "framework/shell/popup/CSamplePopup.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace popup_test {

// Counts its callbacks.
struct STCalls {
  int m_nShows = 0;
  int m_nCloses = 0;
  // The callback captures this object's address, so the counter must stay in place and outlive the
  // popup it is given to.
  CPopup::Callback Show() {
    return [this](CPopup*) { ++m_nShows; };
  }
  CPopup::Callback Close() {
    return [this](CPopup*) { ++m_nCloses; };
  }
};

class PopupTest : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    InstallPopupHooks();
    CSceneManager::CanvasSize = {720.0f, 1280.0f};
    eng::Node* pCanvas = m_oWorld.CreateNode("Canvas");
    eng::RectTransform::Of(pCanvas);
    auto* pScaler = pCanvas->AddComponent<eng::CanvasScaler>();
    pScaler->uiScaleMode = eng::ScaleMode::ScaleWithScreenSize;
    pScaler->referenceResolution = {720, 1280};
    pCanvas->AddComponent<eng::Canvas>();
    m_oPopupRoot = pCanvas->CreateChild("PopupUIs");
    eng::RectTransform::Of(m_oPopupRoot.Get());
  }

  // The time scale and delay are set between Create and Show, so they are in place when the show
  // starts. Without a_pCalls both callbacks are null. A failed Create is recorded with EXPECT,
  // since ASSERT cannot be used in a function that returns a value, and null is returned.
  CSamplePopup* Open(const std::string& a_oName, float a_fShowTimeScale, STCalls* a_pCalls = nullptr,
                     float a_fDelay = CPopup::DEF_SHOW_ANI_DELAY) {
    auto* pPopup = CPopup::Create<CSamplePopup>(a_oName, CSamplePopup::OBJ_PATH, m_oPopupRoot.Get());
    EXPECT_NE(pPopup, nullptr);
    if (pPopup == nullptr) return nullptr;
    pPopup->ShowTimeScale = a_fShowTimeScale;
    pPopup->ShowAniDelay = a_fDelay;
    pPopup->Show(a_pCalls ? a_pCalls->Show() : nullptr, a_pCalls ? a_pCalls->Close() : nullptr);
    return pPopup;
  }

  // Runs frames of real time (1/30 s each) until `a_fSeconds` have passed.
  void RealSeconds(float a_fSeconds) { Frames(static_cast<int>(a_fSeconds * 30.0f + 0.5f)); }

  // Lists the components from the bottom of the stack to the top, and gives an empty list when no
  // manager has been created.
  static std::vector<CComponent*> Stack() {
    std::vector<CComponent*> oStack;
    if (!CNavStackManager::IsCreated()) return oStack;
    for (const auto& stInfo : CNavStackManager::Inst().ComponentInfoList()) oStack.push_back(stInfo.m_oComponent.Get());
    return oStack;
  }
  static float TimeScale() { return eng::Time::Instance().TimeScale(); }

  eng::Handle<eng::Node> m_oPopupRoot;
};

}  // namespace popup_test

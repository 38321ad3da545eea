// The shipped templates, sprites and sounds the shell asks for exist and build
// without errors; the blind layer lays out from its own templates.
#include <gtest/gtest.h>

#include "framework/FrameworkTestSupport.h"
#include "framework/shell/KCDefine.h"
#include "framework/shell/base/FrameworkComponents.h"
#include "framework/shell/layout/CScreenLayout.h"
#include "framework/shell/resource/CResManager.h"
#include "framework/shell/sound/CSnd.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiComponents.h"

namespace {

// Registers the component types before any template is built and gathers every message that is not
// a plain log, so a warning fails the clean-build check just as an error does.
class ShellAssetsTest : public fw_test::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    eng::RegisterCoreComponents();
    eng::RegisterUiComponents();
    eng::RegisterAudioComponents();
    RegisterFrameworkComponents();
    m_nLogSub = eng::SubscribeLog([this](eng::LogType a_eType, const std::string& a_oMsg, const std::string&) {
      if (a_eType != eng::LogType::Log) m_oProblems.push_back(a_oMsg);
    });
  }
  void TearDown() override {
    // The listener holds a pointer to this fixture, so it is removed before anything else is torn
    // down.
    eng::UnsubscribeLog(m_nLogSub);
    eng::ResetServices();
    FrameworkTest::TearDown();
  }
  // Fetches the template through the resource cache and instantiates it in the test's world. A
  // missing template gives null, which the callers check, and a null parent puts the copy at the
  // top level.
  eng::Node* Build(const std::string& a_oPath, eng::Node* a_pParent = nullptr) {
    auto oTemplate = CResManager::Inst().GetRes<STObjTemplate>(a_oPath);
    return oTemplate ? oTemplate->Instantiate(m_oWorld, a_pParent) : nullptr;
  }
  eng::World m_oWorld;
  int m_nLogSub = 0;
  std::vector<std::string> m_oProblems;
};

TEST_F(ShellAssetsTest, TemplatesSpritesAndSoundsExistAndBuildCleanly) {
  // A sound template needs both parts on its root node: the CSnd component and the audio source.
  for (const std::string& oPath : {KCDefine::U_OBJ_P_G_BG_SND, KCDefine::U_OBJ_P_G_FX_SND}) {
    SCOPED_TRACE(oPath);
    eng::Node* pNode = Build(oPath);
    ASSERT_NE(pNode, nullptr);
    EXPECT_NE(pNode->GetComponent<CSnd>(), nullptr);
    EXPECT_NE(pNode->GetComponent<eng::AudioSource>(), nullptr);
  }
  for (const std::string& oPath : {KCDefine::IS_OBJ_P_SCREEN_BLIND_UI, KCDefine::IS_OBJ_P_SCREEN_BLIND_IMG})
    EXPECT_NE(Build(oPath), nullptr) << oPath;
  for (const std::string& oPath : {KCDefine::U_SND_P_G_TOUCH_BEGIN, KCDefine::U_SND_P_G_TOUCH_END}) {
    auto oClip = CResManager::Inst().GetRes<eng::AudioClip>(oPath);
    ASSERT_NE(oClip, nullptr) << oPath;
    // A tap sound is a click, not a tone.
    EXPECT_GT(oClip->lengthSeconds, 0.02f);
    EXPECT_LT(oClip->lengthSeconds, 0.2f);
  }
  EXPECT_NE(eng::LoadBitmapResource("Sprites/Global/DefSprite"), nullptr);
  for (const std::string& oPath : {KCDefine::U_ATLAS_P_G_01, KCDefine::U_ATLAS_P_G_UI}) {
    // An atlas can load and still be empty when none of its sprites are found, so the count is
    // checked as well as the pointer.
    auto oAtlas = CResManager::Inst().LoadSpriteAtlas(oPath, true);
    ASSERT_NE(oAtlas, nullptr) << oPath;
    EXPECT_GT(oAtlas->SpriteCount(), 0) << oPath;
  }
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(m_oProblems.empty()) << m_oProblems.front();
}

TEST_F(ShellAssetsTest, BlindLayerFromItsTemplatesCoversTheSidesOfAWideScreen) {
  // The fixture resets the services in TearDown, so this screen size does not leak into other
  // tests. At 3:4 the screen is wider than the design strip, so bars are needed at the left and
  // right.
  eng::AppFacts::Instance().screenWidth = 1440;
  eng::AppFacts::Instance().screenHeight = 1920;
  eng::Node* pBlindUI = Build(KCDefine::IS_OBJ_P_SCREEN_BLIND_UI);
  ASSERT_NE(pBlindUI, nullptr);
  eng::Node* pBlinds = pBlindUI->Find("ScreenBlindUIs");
  ASSERT_NE(pBlinds, nullptr);
  // The four images have to exist under their parent, with these names, before SetupCanvas lays
  // the layer out.
  for (const char* pName : {"LeftBlindImg", "RightBlindImg", "TopBlindImg", "BottomBlindImg"})
    Build(KCDefine::IS_OBJ_P_SCREEN_BLIND_IMG, pBlinds)->SetName(pName);

  STScreenLayoutInfo stInfo;
  stInfo.m_stCanvasSize = CScreenLayout::CanvasSizeFor({1440, 1920});
  // The canvas is 960 units wide and the design strip 720, which leaves 240 units, or 120 for each
  // side.
  CScreenLayout::SetupCanvas(pBlindUI->GetComponent<eng::Canvas>(), stInfo);

  // Canvas units: 960 wide, the design strip is -360..360.
  auto RightEdge = [](eng::Node* a_pNode) {
    glm::vec3 stCorners[4];
    eng::RectTransform::Of(a_pNode)->GetWorldCorners(stCorners);
    return glm::vec2(stCorners[0].x, stCorners[2].x);
  };
  eng::Node* pLeft = pBlinds->Find("LeftBlindImg");
  eng::Node* pRight = pBlinds->Find("RightBlindImg");
  glm::vec2 stLeft = RightEdge(pLeft), stRight = RightEdge(pRight);
  // World corners back in the canvas's own units (an overlay canvas: pixels).
  float fScale = pBlindUI->GetLossyScale().x, fCentre = pBlindUI->GetPosition().x;
  // The inner edge of the left bar is its right one, hence y. With 1440 pixels over 960 units the
  // scale is 1.5, so an edge at pixel 180 gives (180 - 720) / 1.5 = -360.
  EXPECT_NEAR((stLeft.y - fCentre) / fScale, -360.0f, 0.5f);
  // The right bar's inner edge is its left one, hence x: (1260 - 720) / 1.5 = 360.
  EXPECT_NEAR((stRight.x - fCentre) / fScale, 360.0f, 0.5f);
  EXPECT_EQ(pLeft->GetComponent<eng::Image>()->GetColor().a, 1.0f);
  // The bar is fully opaque to hide what lies behind it, but it does not take part in UI hit
  // tests.
  EXPECT_FALSE(pLeft->GetComponent<eng::Image>()->IsRaycastTarget());
}

}  // namespace

// The scene loader: fades through the root scene manager, held activation of
// background loads, the loading scene's hand-over, and the indicator of unloads.
#include <string>
#include <vector>

#include "framework/shell/ShellTestSupport.h"
#include "framework/shell/loader/CLoadingSceneManager.h"
#include "framework/shell/loader/CSceneLoader.h"

namespace {

using shell_test::ShellTest;

// A loading scene manager that records the progress it is handed.
class CTestLoadingSceneManager : public CLoadingSceneManager {
 public:
  static inline int s_nNumReports = 0;

 protected:
  void OnLoadSceneAsync(eng::AsyncOperation&, bool) override { ++s_nNumReports; }
};

class CSceneLoaderTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    CLoadingSceneManager::Callback = nullptr;
    CTestLoadingSceneManager::s_nNumReports = 0;
    auto& oHooks = CSceneManager::Hooks();
    oHooks.ShowIndicator = [this](bool, bool) { ++m_nNumShows; };
    oHooks.CloseIndicator = [this] { ++m_nNumCloses; };
    for (const char* pName : {"Root", "Target", "Other"}) AddSceneBuilder(pName);
    m_oWorld.RegisterSceneBuilder("01.LoadingScene", [](eng::World& a_oWorld, eng::Scene&) {
      a_oWorld.CreateNode("SceneManager")->AddComponent<CTestLoadingSceneManager>();
    });
    CSceneManager::IsAwake = true;  // no redirect to the init scene
    m_oWorld.LoadScene("Root");
    Frames(2);
    m_nNumCloses = 0;  // the managers' own closes on start
  }
  ~CSceneLoaderTest() override { CLoadingSceneManager::Callback = nullptr; }

  bool IsLoaded(const std::string& a_oName) const { return m_oWorld.GetSceneByName(a_oName) != nullptr; }
  std::string ActiveName() const { return m_oWorld.GetActiveScene()->GetName(); }
  // Frames until the scene is loaded (or the limit); returns the frames taken.
  int FramesUntilLoaded(const std::string& a_oName, int a_nLimit = 120) {
    int n = 0;
    while (!IsLoaded(a_oName) && n < a_nLimit) {
      Frames(1);
      ++n;
    }
    return n;
  }

  int m_nNumShows = 0;
  int m_nNumCloses = 0;
};

// (fade flag, loader ignores fades, frames at 30 fps before the target is in)
TEST_F(CSceneLoaderTest, LoadSceneFadesFirstUnlessFadesAreOffOrNotAsked) {
  struct STCase {
    bool m_bIsAni;
    bool m_bIsIgnoreAni;
    bool m_bIsFaded;
  };
  for (const STCase& stCase : {STCase{true, false, true}, STCase{true, true, false}, STCase{false, false, false}}) {
    SCOPED_TRACE(::testing::Message() << "fade " << stCase.m_bIsAni << " ignore " << stCase.m_bIsIgnoreAni);
    CSceneLoader& oLoader = CSceneLoader::Inst();
    oLoader.IsIgnoreAni = stCase.m_bIsIgnoreAni;
    oLoader.LoadScene("Target", false, stCase.m_bIsAni, false, 0.3f, eng::LoadSceneMode::Single);
    int nFrames = FramesUntilLoaded("Target");
    EXPECT_EQ(CLoadingSceneManager::IsAni, stCase.m_bIsFaded);
    if (stCase.m_bIsFaded) {
      EXPECT_GE(nFrames, 9);  // the 0.3 s fade ran first
    } else {
      EXPECT_LE(nFrames, 1);
    }
    EXPECT_EQ(ActiveName(), "Target");
    m_oWorld.LoadScene("Root");
    Frames(2);
  }
}

TEST_F(CSceneLoaderTest, AdditiveLoadsNeitherFadeNorUseTheLoadingScene) {
  CSceneLoader::Inst().LoadAdditiveScenes({"Target", "Other"}, true);
  Frames(1);
  EXPECT_TRUE(IsLoaded("Root"));
  EXPECT_TRUE(IsLoaded("Target"));
  EXPECT_TRUE(IsLoaded("Other"));
  EXPECT_FALSE(IsLoaded("01.LoadingScene"));
  EXPECT_FALSE(CLoadingSceneManager::IsAni);
  EXPECT_EQ(CSceneManager::GetTouchResponder(std::string(CSceneManager::SCREEN_FADE_KEY)), nullptr);
  EXPECT_EQ(m_nNumShows, 2);
}

// Reports every 0.25 s; with 0.3 s frames the engine's read (0.3 per frame)
// is seen below 0.9 before activation, which happens once.
TEST_F(CSceneLoaderTest, BackgroundLoadReportsProgressAndActivatesOnceAfterTheFade) {
  for (bool bIsAni : {false, true}) {
    SCOPED_TRACE(bIsAni ? "with fade" : "without fade");
    std::vector<float> oProgress;
    int nNumCompletes = 0;
    CSceneLoader::Inst().LoadSceneAsync(
        "Target",
        [&](eng::AsyncOperation& a_oOperation, bool a_bIsComplete) {
          oProgress.push_back(a_oOperation.progress);
          if (a_bIsComplete) ++nNumCompletes;
        },
        0.0f, false, bIsAni, false, 0.5f, eng::LoadSceneMode::Single);
    bool bWasActivatedEarly = false;
    for (int i = 0; i < 40 && nNumCompletes == 0; ++i) {
      Frames(1, 0.3f);
      // With the fade the scene stays out until the fade has run.
      if (bIsAni && IsLoaded("Target") && oProgress.size() < 3) bWasActivatedEarly = true;
    }
    EXPECT_FALSE(bWasActivatedEarly);
    ASSERT_EQ(nNumCompletes, 1);
    ASSERT_GE(oProgress.size(), 3u);
    EXPECT_LT(oProgress.front(), 0.9f);
    EXPECT_EQ(oProgress.back(), 1.0f);
    EXPECT_EQ(ActiveName(), "Target");
    Frames(10);
    EXPECT_EQ(nNumCompletes, 1);
    m_oWorld.LoadScene("Root");
    Frames(2);
  }
}

TEST_F(CSceneLoaderTest, TheLoadingSceneHandsOverAndGoesAfterAnAdditiveLoad) {
  struct STCase {
    eng::LoadSceneMode m_eMode;
    bool m_bIsAsync;
  };
  for (const STCase& stCase : {STCase{eng::LoadSceneMode::Additive, false}, STCase{eng::LoadSceneMode::Additive, true},
                               STCase{eng::LoadSceneMode::Single, false}, STCase{eng::LoadSceneMode::Single, true}}) {
    const bool bIsAdditive = stCase.m_eMode == eng::LoadSceneMode::Additive;
    SCOPED_TRACE(::testing::Message() << (bIsAdditive ? "additive" : "single") << (stCase.m_bIsAsync ? " async" : ""));
    int nNumCompletes = 0;
    if (stCase.m_bIsAsync) {
      CSceneLoader::Inst().LoadSceneAsync(
          "Target", [&](eng::AsyncOperation&, bool a_bIsComplete) { nNumCompletes += a_bIsComplete ? 1 : 0; }, 0.0f,
          false, false, true, 0.15f, stCase.m_eMode);
    } else {
      CSceneLoader::Inst().LoadScene("Target", false, false, true, 0.15f, stCase.m_eMode);
    }
    Frames(60);
    EXPECT_EQ(CLoadingSceneManager::NextSceneName, "Target");
    EXPECT_TRUE(IsLoaded("Target"));
    EXPECT_FALSE(IsLoaded("01.LoadingScene"));
    EXPECT_EQ(IsLoaded("Root"), bIsAdditive);
    if (stCase.m_bIsAsync) {
      EXPECT_EQ(nNumCompletes, 1);
      EXPECT_GT(CTestLoadingSceneManager::s_nNumReports, 0);
    }
    m_oWorld.LoadScene("Root");
    Frames(2);
    CLoadingSceneManager::Callback = nullptr;
  }
}

TEST_F(CSceneLoaderTest, UnloadWithTheIndicatorClosesItWhenTheUnloadEnds) {
  CSceneLoader& oLoader = CSceneLoader::Inst();
  oLoader.LoadAdditiveScene("Other");
  Frames(2);
  m_nNumCloses = 0;
  int nNumCompletes = 0;
  oLoader.UnloadSceneAsync(
      "Other", [&](eng::AsyncOperation&, bool a_bIsComplete) { nNumCompletes += a_bIsComplete ? 1 : 0; }, 0.2f, true);
  EXPECT_EQ(m_nNumShows, 1);
  Frames(3);
  EXPECT_TRUE(IsLoaded("Other"));  // the delay
  Frames(30);
  EXPECT_FALSE(IsLoaded("Other"));
  EXPECT_EQ(nNumCompletes, 1);
  EXPECT_EQ(m_nNumCloses, 1);

  // Without the flag nothing is shown or closed; a missing scene is logged and
  // still closes what it showed.
  oLoader.UnloadSceneAsync("Missing", nullptr, 0.0f, true);
  Frames(3);
  EXPECT_EQ(m_nNumShows, 2);
  EXPECT_EQ(m_nNumCloses, 2);
}

}  // namespace

/*
 * Exercises the resource cache, which finds resources by kind and name and can create them on
 * demand through a registered creator. A lookup returns what is cached, or runs the creator and
 * caches its answer, even when that answer is null. Folder and atlas loads fill the same cache, so
 * the tests load in bulk and then look up single names with auto-create off to see what was
 * stored. Bitmap cache, template cache and services are cleared around each test, since they
 * outlive a fixture and would carry assets from one test into the next.
 */
#include "framework/shell/resource/CResManager.h"

#include <gtest/gtest.h>

#include "framework/FrameworkTestSupport.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/SceneFile.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/render/Bitmap.h"
#include "platform/render/TextureLibrary.h"

namespace {

class CResManagerTest : public fw_test::FrameworkTest {
 protected:
  // The base fixture goes up first and comes down last, so the clearing on both sides runs inside
  // its set-up.
  void SetUp() override {
    FrameworkTest::SetUp();
    eng::ResetServices();
    eng::ClearBitmapCache();
    eng::ClearTemplateCache();
  }
  void TearDown() override {
    eng::ResetServices();
    eng::ClearBitmapCache();
    eng::ClearTemplateCache();
    FrameworkTest::TearDown();
  }
  // Writes an opaque red image of the given size. The size matters to callers, because the sprite
  // made from it takes it as its rectangle.
  void WritePng(const std::string& a_oPath, int a_nWidth, int a_nHeight) {
    eng::Bitmap oBitmap = eng::Bitmap::Filled(a_nWidth, a_nHeight, {255, 0, 0, 255});
    WriteAsset(a_oPath, eng::EncodePng(oBitmap));
  }
  eng::World m_oWorld;
};

TEST_F(CResManagerTest, AMissingResourceIsCachedAsNoneAndNotRetriedUntilRemoved) {
  UseOwnAssets();
  auto& oManager = CResManager::Inst();
  int nLoads = 0;
  // The creator answers null for a missing file and counts its calls, so the test can tell a
  // cached answer from a repeated load.
  oManager.AddResCreator<STTextAsset>(
      [&](const std::string& a_oPath) -> std::shared_ptr<const STTextAsset> {
        ++nLoads;
        auto oText = eng::TryLoadTextAsset(a_oPath);
        return oText ? std::make_shared<STTextAsset>(STTextAsset{a_oPath, *oText}) : nullptr;
      },
      true);
  EXPECT_EQ(oManager.GetRes<STTextAsset>("Texts/Later"), nullptr);
  // The null itself is stored as an entry, so being cached does not mean that a resource exists.
  EXPECT_TRUE(oManager.IsCached(EResKind::TEXT_ASSET, "Texts/Later"));
  // The file appears, but the cached miss stands until it is removed.
  WriteAsset("Texts/Later.txt", "hello");
  EXPECT_EQ(oManager.GetRes<STTextAsset>("Texts/Later"), nullptr);
  EXPECT_EQ(nLoads, 1);
  // Removal drops the stored null, so the next lookup runs the creator again and the count goes
  // from 1 to 2.
  oManager.RemoveRes<STTextAsset>("Texts/Later");
  auto oText = oManager.GetRes<STTextAsset>("Texts/Later");
  ASSERT_NE(oText, nullptr);
  EXPECT_EQ(oText->m_oText, "hello");
  EXPECT_EQ(nLoads, 2);
  // Without auto-create nothing is loaded or cached.
  EXPECT_EQ(oManager.GetRes<STTextAsset>("Texts/Other", false), nullptr);
  EXPECT_FALSE(oManager.IsCached(EResKind::TEXT_ASSET, "Texts/Other"));
}

TEST_F(CResManagerTest, AddResKeepsTheFirstUnlessReplacing) {
  auto& oManager = CResManager::Inst();
  auto oFirst = std::make_shared<const STTextAsset>(STTextAsset{"a", "first"});
  auto oSecond = std::make_shared<const STTextAsset>(STTextAsset{"a", "second"});
  oManager.AddRes<STTextAsset>("Key", oFirst);
  // Without the third argument an add under a taken key leaves the old entry. The checks compare
  // pointers, so they show which object is held and not just equal text.
  oManager.AddRes<STTextAsset>("Key", oSecond);
  EXPECT_EQ(oManager.GetRes<STTextAsset>("Key"), oFirst);
  oManager.AddRes<STTextAsset>("Key", oSecond, true);
  EXPECT_EQ(oManager.GetRes<STTextAsset>("Key"), oSecond);
}

TEST_F(CResManagerTest, DefSpriteIsTheWhiteUnitSprite) {
  // Auto-create is off, so the sprite has to be in the cache already under its reserved name.
  auto oSprite = CResManager::Inst().GetRes<STSprite>(CResManager::DEF_SPRITE_NAME, false);
  ASSERT_NE(oSprite, nullptr);
  EXPECT_EQ(oSprite->m_oTexture, eng::WhiteBitmap());
  EXPECT_EQ(oSprite->m_stRect, glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(oSprite->m_stPivot, glm::vec2(0.5f));
  // One pixel at one pixel per unit makes the sprite exactly one unit wide and high.
  EXPECT_EQ(oSprite->m_fPixelsPerUnit, 1.0f);
}

TEST_F(CResManagerTest, SpriteAtlasCachesItsSpritesUnderTheirNamesWithoutCloneSuffix) {
  UseOwnAssets();
  WritePng("Sprites/Atlas/Red.png", 4, 2);
  WritePng("Sprites/Atlas/More/Blue.png", 3, 3);
  // Of the two listed sprites one has no file, and the folder adds one more, so the atlas ends
  // with 1 + 0 + 1 = 2 sprites.
  WriteAsset("SpriteAtlases/Test.json",
             R"({ "sprites": ["Sprites/Atlas/Red", "Sprites/Missing"], "folders": ["Sprites/Atlas/More"] })");
  auto& oManager = CResManager::Inst();
  auto oAtlas = oManager.LoadSpriteAtlas("SpriteAtlases/Test", true);
  ASSERT_NE(oAtlas, nullptr);
  EXPECT_EQ(oAtlas->SpriteCount(), 2);
  EXPECT_EQ(oAtlas->GetSprites().front().m_oName, "Red(Clone)");
  // The atlas keeps the name "Red(Clone)", while both the cache key and the cached sprite's own
  // name lose the suffix.
  auto oRed = oManager.GetRes<STSprite>("Red", false);
  ASSERT_NE(oRed, nullptr);
  EXPECT_EQ(oRed->m_oName, "Red");
  EXPECT_EQ(oRed->m_stRect, glm::vec4(0, 0, 4, 2));
  EXPECT_NE(oManager.GetRes<STSprite>("Blue", false), nullptr);
  EXPECT_FALSE(oManager.IsCached(EResKind::SPRITE, "Red(Clone)"));
}

TEST_F(CResManagerTest, LoadResesCachesEachByNameAndKeepsWhatIsThere) {
  auto& oManager = CResManager::Inst();
  auto oMine = std::make_shared<const eng::AudioClip>();
  // An empty clip is stored first under a name that the folder load also yields, to see which one
  // survives.
  oManager.AddRes<eng::AudioClip>("G_TouchEnd", oMine);
  auto oClips = oManager.LoadReses<eng::AudioClip>("Sounds/Global");
  EXPECT_GE(oClips.size(), 2u);
  EXPECT_EQ(oManager.GetRes<eng::AudioClip>("G_TouchEnd", false), oMine);
  // The key is the bare file name without its folder. A length above zero tells this loaded clip
  // from an empty one like oMine.
  auto oBegin = oManager.GetRes<eng::AudioClip>("G_TouchBegin", false);
  ASSERT_NE(oBegin, nullptr);
  EXPECT_GT(oBegin->lengthSeconds, 0.0f);
}

TEST_F(CResManagerTest, DataAssetsOfAnotherTypeReadAsNone) {
  auto& oManager = CResManager::Inst();
  auto oAsset = oManager.GetScriptableObj<STDataAsset>("Scriptables/Global/G_ProjInfoTable");
  ASSERT_NE(oAsset, nullptr);
  EXPECT_TRUE(oAsset->m_oData.is_object());
  // The same path that has just given a data asset gives null for another type, so a wrong type
  // reads like a missing resource.
  EXPECT_EQ(oManager.GetScriptableObj<STTextAsset>("Scriptables/Global/G_ProjInfoTable"), nullptr);
}

}  // namespace

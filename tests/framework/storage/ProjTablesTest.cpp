// The project data assets: shipped values, set-up steps, and bad assets.
#include <gtest/gtest.h>

#include "framework/FrameworkTestSupport.h"
#include "framework/shell/KCDefine.h"
#include "platform/core/Log.h"

namespace {

using fw_test::FrameworkTest;

// Checks the JSON-backed project tables: shipped assets load without log messages, an asset is
// read once, and unusable data leaves defaults and is logged. Create loads the asset at a resource
// path into the table's shared instance, which Inst then returns. An eng::LogCapture opened before
// Create collects what the load reports. The later two tests switch to assets they write
// themselves before they create a table.
class ProjTablesTest : public FrameworkTest {};

TEST_F(ProjTablesTest, ShippedTablesLoadCleanAndPickThisBuildsEntries) {
  eng::LogCapture oLog;
  auto& oProj = CProjInfoTable::Create(KCDefine::U_ASSET_P_G_PROJ_INFO_TABLE);
  EXPECT_EQ(CProjInfoTable::FilePath(), "Scriptables/Global/G_ProjInfoTable");
  EXPECT_EQ(oProj.ProjInfo().m_oAppID, oProj.m_stGoogleProjInfo.m_oAppID);
  EXPECT_EQ(oProj.ProjInfo().m_stBuildVersion.m_nNumber, 1);
  EXPECT_EQ(oProj.ProjInfo().m_stBuildVersion.m_oVersion, eng::AppFacts::Instance().version);
  EXPECT_FALSE(oProj.ProjInfo().m_oStoreURL.empty());
  EXPECT_FALSE(oProj.m_oPrivacyURL.empty());
  EXPECT_FALSE(oProj.m_oShortProductName.empty());

  auto& oPlugin = CPluginInfoTable::Create(KCDefine::U_ASSET_P_G_PLUGIN_INFO_TABLE);
  EXPECT_EQ(oPlugin.m_eDefAdsType, EAdsType::ADMOB);
  EXPECT_EQ(oPlugin.m_eBannerAdsPos, EBannerAdsPos::BOTTOM);
  EXPECT_EQ(oPlugin.AdmobPluginInfo().m_oBannerAdsID, oPlugin.m_stAndroidAdmobPluginInfo.m_oBannerAdsID);
  // Without this check the line above would also pass if both platform entries held the same ID,
  // and the choice of the Android one would go unproven.
  EXPECT_NE(oPlugin.AdmobPluginInfo().m_oBannerAdsID, oPlugin.m_stiOSAdmobPluginInfo.m_oBannerAdsID);
  EXPECT_EQ(oPlugin.FlurryAPIKey(), oPlugin.m_oAndroidFlurryAPIKey);

  CDeviceInfoTable::Create(KCDefine::U_ASSET_P_G_DEVICE_INFO_TABLE);
  auto& oItems = CItemInfoTable::Create(KCDefine::U_ASSET_P_G_ITEM_INFO_TABLE);
  const STItemInfo* pCoins = oItems.GetItemInfo(EItemKinds::GOODS_COIN);
  ASSERT_NE(pCoins, nullptr);
  EXPECT_GT(pCoins->m_stSaleItemInfo.m_nNumItems, 0);
  EXPECT_EQ(oItems.GetItemInfo(EItemKinds::NONE), nullptr);
  // The capture has been open since before the first Create, so this covers all four tables,
  // including the device table, which has no other check here. The streamed message is evaluated
  // only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(oLog.Entries().empty()) << oLog.Entries().front().message;
}

TEST_F(ProjTablesTest, TheAssetLoadsOnFirstUseAndSetsUpOnce) {
  UseOwnAssets();
  WriteAsset("Scriptables/Own/Proj.json",
             R"({"m_oProjName": "P", "m_stGoogleProjInfo": {"m_oAppID": "g", "m_stBuildVersion": {"m_nNumber": 9}}})");
  auto& oProj = CProjInfoTable::Create("Scriptables/Own/Proj");
  EXPECT_EQ(oProj.m_oProjName, "P");
  EXPECT_EQ(oProj.ProjInfo().m_oAppID, "g");
  EXPECT_EQ(oProj.ProjInfo().m_stBuildVersion.m_nNumber, 9);
  EXPECT_EQ(oProj.ProjInfo().m_stBuildVersion.m_oVersion, "");
  // Later changes to the asset are not seen: it is read once.
  WriteAsset("Scriptables/Own/Proj.json", R"({"m_oProjName": "Q"})");
  EXPECT_EQ(&CProjInfoTable::Inst(), &oProj);
  EXPECT_EQ(CProjInfoTable::Inst().m_oProjName, "P");
}

// Each block uses a different table class, because a table that has read its asset does not read
// it again.
TEST_F(ProjTablesTest, BadAssetsKeepDefaultsAndNameTheProblem) {
  UseOwnAssets();
  {
    eng::LogCapture oLog;
    auto& oDevice = CDeviceInfoTable::Create("Scriptables/Global/Missing");
    EXPECT_TRUE(oDevice.DeviceConfig().m_oAndroidAdsIDList.empty());
    EXPECT_TRUE(oLog.Contains("missing text resource 'Scriptables/Global/Missing'", eng::LogType::Error));
  }
  {
    WriteAsset("Scriptables/Global/Broken.json", "{ not json");
    eng::LogCapture oLog;
    CPluginInfoTable::Create("Scriptables/Global/Broken");
    EXPECT_EQ(CPluginInfoTable::Inst().m_eDefAdsType, EAdsType::NONE);
    EXPECT_TRUE(oLog.Contains("Scriptables/Global/Broken: not a JSON object", eng::LogType::Error));
  }
  {
    // This asset holds four faults: a string price, the key m_nNumItem where the field is
    // m_nNumItems, a list element that is not an object, and an unknown top-level key. Each gets
    // its own message, so one fault does not end the load.
    WriteAsset("Scriptables/Global/Typed.json", R"({
      "m_oItemInfoList": [
        {"m_nPrice": "cheap", "m_oName": "A", "m_stSaleItemInfo": {"m_eItemKinds": 0, "m_nNumItem": 3}},
        7
      ],
      "m_oItemList": []
    })");
    eng::LogCapture oLog;
    auto& oItems = CItemInfoTable::Create("Scriptables/Global/Typed");
    // The element 7 is dropped rather than kept as a default item, so one of two remains. ASSERT
    // stops the test before index 0 is used on an empty list.
    ASSERT_EQ(oItems.m_oItemInfoList.size(), 1u);
    EXPECT_EQ(oItems.m_oItemInfoList[0].m_nPrice, 0);
    EXPECT_EQ(oItems.m_oItemInfoList[0].m_oName, "A");
    EXPECT_TRUE(oLog.Contains("\"m_oItemInfoList[0].m_nPrice\" should be a 32-bit integer", eng::LogType::Error));
    EXPECT_TRUE(oLog.Contains("unknown key \"m_oItemInfoList[0].m_stSaleItemInfo.m_nNumItem\"", eng::LogType::Error));
    EXPECT_TRUE(oLog.Contains("\"m_oItemInfoList[1]\" should be an object", eng::LogType::Error));
    EXPECT_TRUE(oLog.Contains("unknown key \"m_oItemList\"", eng::LogType::Error));
  }
}

}  // namespace

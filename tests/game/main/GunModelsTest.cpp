// Every gun of the shipped gun table shows its own display and first-person
// model; a gun without one shows its kind's base model, logged once.
#include <string>

#include "game/main/MainSceneTestSupport.h"
#include "platform/core/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace {

class GunModelsTest : public main_test::MainSceneTest {
 protected:
  void SetUp() override {
    DataManager::Get_Csv_Data();
    m_pMain = Open();
    ASSERT_NE(m_pMain, nullptr);
  }
  static std::string Mesh_Of(const eng::Node* pNode) {
    const auto* pRenderer = pNode ? pNode->GetComponent<eng::MeshRenderer>() : nullptr;
    if (pRenderer == nullptr) return "<no renderer>";
    return pRenderer->GetMesh() ? pRenderer->meshName : "<no mesh>";
  }
  SubMainSceneManager* m_pMain = nullptr;
};

TEST_F(GunModelsTest, EveryGunTableRowShowsItsOwnModels) {
  eng::LogCapture log;
  int nRows = 0;
  for (const Csv_Row& oRow : DataManager::gun_data) {
    const EGun eGun = static_cast<EGun>(oRow.Integer("type"));
    const int num = oRow.Integer("num");
    SCOPED_TRACE(DataManager::Get_Gun_Model_Key(eGun, num, false));
    ++nRows;
    // The files exist and parse.
    EXPECT_TRUE(eng::LoadMesh(DataManager::Get_Gun_Model_Key(eGun, num, false)));
    EXPECT_TRUE(eng::LoadMesh(DataManager::Get_Gun_Model_Key(eGun, num, true)));

    m_pMain->Change_Model(eGun, num);
    EXPECT_EQ(Mesh_Of(m_pMain->select_model.Get()), DataManager::Get_Gun_Model_Key(eGun, num, false));
    m_pMain->Change_Player(eGun, num, false);
    EXPECT_EQ(Mesh_Of(m_pMain->player.Get()), DataManager::Get_Gun_Model_Key(eGun, num, true));
  }
  EXPECT_GT(nRows, 0);
  EXPECT_FALSE(log.Contains("", eng::LogType::Error));
}

TEST_F(GunModelsTest, KeysAndTheFallbackToTheBaseModel) {
  EXPECT_EQ(DataManager::Get_Gun_Model_Key(EGun::SNIPER, 3, false), "Models/Guns/Gun_Sniper_03");
  EXPECT_EQ(DataManager::Get_Gun_Model_Key(EGun::SHOTGUN, 12, true), "Models/Guns/Gun_Shotgun_12_FP");
  EXPECT_EQ(DataManager::Get_Gun_Base_Model_Key(EGun::SHOTGUN, true), "Models/Guns/Gun_Shotgun_FP");
  EXPECT_EQ(DataManager::Get_Gun_Model_Key(static_cast<EGun>(7), 0, false), "");

  // Gun 42 has no model of its own: the node keeps working with the base rifle.
  eng::Node* pNode = m_pMain->obj_sniper_model.at(0).Get();
  ASSERT_NE(pNode, nullptr);
  eng::LogCapture log;
  for (int i = 0; i < 3; ++i) SubMainSceneManager::Use_Gun_Model(pNode, EGun::SNIPER, 42, false);
  EXPECT_EQ(Mesh_Of(pNode), "Models/Guns/Gun_Sniper");
  int nFallbackLogs = 0;
  for (const auto& e : log.Entries())
    if (e.message.find("showing Models/Guns/Gun_Sniper") != std::string::npos) ++nFallbackLogs;
  EXPECT_EQ(nFallbackLogs, 1);
  // Choosing a gun that has its model gives it back.
  SubMainSceneManager::Use_Gun_Model(pNode, EGun::SNIPER, 0, false);
  EXPECT_EQ(Mesh_Of(pNode), "Models/Guns/Gun_Sniper_00");
}

}  // namespace

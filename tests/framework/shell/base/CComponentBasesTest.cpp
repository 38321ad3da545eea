/*
 * Checks the life of a singleton component, the way a UI component passes its enabled state to the
 * controls below it, and the registration of framework component types. The tests use the shared
 * shell fixture, whose constructor registers the types and resets the services. Creation and
 * service reset take effect at once, while node destruction and scene loads are given a frame
 * before their result is checked.
 */
#include <gtest/gtest.h>

#include "framework/shell/ShellTestSupport.h"
#include "framework/shell/base/CSingleton.h"
#include "framework/shell/base/CUIComponent.h"
#include "framework/shell/base/FrameworkComponents.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

namespace {

class CTestSingleton : public CSingleton<CTestSingleton> {
 public:
  // Marks one instance: 7 means the same object as before, 0 a freshly made one.
  int m_nValue = 0;
};

using CComponentBasesTest = shell_test::ShellTest;

TEST_F(CComponentBasesTest, ASingletonIsAPersistentNodeNamedAfterItsClassAndResetWithTheServices) {
  EXPECT_FALSE(CTestSingleton::IsCreated());
  CTestSingleton& oInst = CTestSingleton::Inst();
  oInst.m_nValue = 7;
  // Create on an existing singleton returns the same object and does not make a second one.
  EXPECT_EQ(&CTestSingleton::Create(), &oInst);
  eng::Node* pNode = oInst.GetNode();
  EXPECT_EQ(pNode->GetName(), "CTestSingleton");
  EXPECT_EQ(pNode->GetParent(), nullptr);
  EXPECT_EQ(pNode->GetLocalPosition(), glm::vec3(0.0f));
  EXPECT_EQ(pNode->GetLocalScale(), glm::vec3(1.0f));

  // Kept across a single load.
  m_oWorld.RegisterSceneBuilder("01.Other", [](eng::World&, eng::Scene&) {});
  m_oWorld.LoadScene("01.Other");
  Frames(1);
  ASSERT_TRUE(CTestSingleton::IsCreated());
  EXPECT_EQ(CTestSingleton::Inst().m_nValue, 7);

  // Reset: gone at once, the next use makes a fresh one.
  eng::Handle<CTestSingleton> oOld = CTestSingleton::InstHandle();
  // The handle was taken before the reset because it turns empty when its component goes, whereas
  // a plain reference would be left dangling.
  eng::ResetServices();
  EXPECT_FALSE(oOld);
  EXPECT_FALSE(CTestSingleton::IsCreated());
  EXPECT_EQ(CTestSingleton::Inst().m_nValue, 0);

  // A destroyed node is replaced on the next use as well.
  m_oWorld.Destroy(CTestSingleton::Inst().GetNode());
  // IsCreated has to notice that the node is gone even though no service reset took place.
  Frames(1);
  EXPECT_FALSE(CTestSingleton::IsCreated());
  EXPECT_NE(CTestSingleton::Inst().GetNode(), nullptr);
}

class CTestPanel : public CUIComponent {};

TEST_F(CComponentBasesTest, AUIComponentSwitchesTheControlsBelowItWithItself) {
  eng::Node* pPanel = m_oWorld.CreateNode("Panel");
  auto* pButton = pPanel->CreateChild("btn_ok")->AddComponent<eng::Button>();
  // The toggle sits two levels down, so the panel must search its whole subtree and not just its
  // direct children.
  auto* pToggle = pPanel->CreateChild("Row")->CreateChild("toggle")->AddComponent<eng::Toggle>();
  auto* pComponent = pPanel->AddComponent<CTestPanel>();
  Frames(1);
  ASSERT_EQ(pComponent->Selectables().size(), 2u);
  pComponent->SetEnabled(false);
  EXPECT_FALSE(pButton->IsInteractable());
  EXPECT_FALSE(pToggle->IsInteractable());
  m_oWorld.Destroy(pToggle->GetNode());
  Frames(1);
  pComponent->SetEnabled(true);  // the destroyed control is skipped
  EXPECT_TRUE(pButton->IsInteractable());
}

TEST_F(CComponentBasesTest, TheFrameworkRegistersItsComponentTypes) {
  // The fixture has already registered these types, so this call also shows that registering twice
  // is allowed.
  RegisterFrameworkComponents();
  for (const char* pName : {"CScheduleManager", "CTaskManager", "CTextLocalizer", "CImgLocalizer"}) {
    EXPECT_TRUE(eng::ComponentRegistry::Has(pName)) << pName;
  }
}

}  // namespace

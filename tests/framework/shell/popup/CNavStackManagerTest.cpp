#include "framework/shell/popup/CNavStackManager.h"

#include <gtest/gtest.h>

#include "framework/shell/popup/PopupTestSupport.h"

namespace {

// Writes the events it receives into a shared log as "name:event".
class CRecorder : public CComponent {
 public:
  std::string m_oName;
  std::vector<std::string>* m_pLog = nullptr;
  void OnReceiveNavStackEvent(ENavStackEvent a_eEvent) override {
    static const char* oNames[] = {"top", "remove", "back"};
    if (m_pLog != nullptr) m_pLog->push_back(m_oName + ":" + oNames[static_cast<int>(a_eEvent)]);
    CComponent::OnReceiveNavStackEvent(a_eEvent);
  }
};

class CNavStackManagerTest : public popup_test::PopupTest {
 protected:
  CRecorder* Make(const std::string& a_oName) {
    auto* pRecorder = m_oWorld.CreateNode(a_oName)->AddComponent<CRecorder>();
    pRecorder->m_oName = a_oName;
    pRecorder->m_pLog = &m_oLog;
    return pRecorder;
  }
  std::vector<std::string> m_oLog;
};

TEST_F(CNavStackManagerTest, RemovingTakesEverythingAboveOffAndTellsTheNewTop) {
  CNavStackManager& oStack = CNavStackManager::Inst();
  CRecorder* pA = Make("a");
  CRecorder* pB = Make("b");
  CRecorder* pC = Make("c");
  for (CRecorder* p : {pA, pB, pC, pB}) oStack.AddComponent(p);  // the second push of b does nothing
  EXPECT_EQ(m_oLog, (std::vector<std::string>{"a:top", "b:top", "c:top"}));
  EXPECT_EQ(oStack.TopComponent(), pC);
  EXPECT_TRUE(pB->NavStackCallback != nullptr);

  m_oLog.clear();
  oStack.RemoveComponent(pB);
  EXPECT_EQ(m_oLog, (std::vector<std::string>{"b:remove", "c:remove", "a:top"}));
  EXPECT_EQ(Stack(), (std::vector<CComponent*>{pA}));
  EXPECT_TRUE(pB->NavStackCallback == nullptr);
  EXPECT_TRUE(pC->NavStackCallback == nullptr);

  // Absent components, and events on an empty stack, are ignored.
  m_oLog.clear();
  oStack.RemoveComponent(pC);
  oStack.RemoveComponent(pA);
  oStack.SendNavStackEvent(ENavStackEvent::BACK_KEY_DOWN);
  EXPECT_EQ(m_oLog, (std::vector<std::string>{"a:remove"}));
  EXPECT_EQ(oStack.TopComponent(), nullptr);
}

TEST_F(CNavStackManagerTest, TheBackKeyReachesTheTopOnlyAndDestroyedComponentsLeave) {
  CNavStackManager& oStack = CNavStackManager::Inst();
  CRecorder* pA = Make("a");
  CRecorder* pB = Make("b");
  CRecorder* pKeep = Make("keep");
  pKeep->IsIgnoreNavStackEvent = true;
  for (CRecorder* p : {pA, pKeep, pB}) oStack.AddComponent(p);
  m_oLog.clear();
  oStack.SendNavStackEvent(ENavStackEvent::BACK_KEY_DOWN);  // b handles it and leaves
  oStack.SendNavStackEvent(ENavStackEvent::BACK_KEY_DOWN);  // keep ignores it and stays
  EXPECT_EQ(m_oLog, (std::vector<std::string>{"b:back", "b:remove", "keep:top", "keep:back"}));
  EXPECT_EQ(Stack(), (std::vector<CComponent*>{pA, pKeep}));

  // A destroyed component leaves through its hook; the one above it is removed
  // with it, and the one below becomes the top.
  m_oLog.clear();
  m_oWorld.Destroy(pKeep->GetNode());
  Frames(1);
  EXPECT_EQ(Stack(), (std::vector<CComponent*>{pA}));
  EXPECT_EQ(m_oLog, (std::vector<std::string>{"a:top"}));
}

}  // namespace

// Dispatchers and touch components on real UI events (the event system driven by
// injected pointer input) and real contact events (a Bullet world).
#include <gtest/gtest.h>

#include "framework/shell/ShellTestSupport.h"
#include "framework/shell/input/CCollisionDispatcher.h"
#include "framework/shell/input/CDragDispatcher.h"
#include "framework/shell/input/CResizer.h"
#include "framework/shell/input/CTouchDispatcher.h"
#include "framework/shell/input/CTouchInteractable.h"
#include "framework/shell/input/CTouchScaler.h"
#include "framework/shell/input/CTouchSndPlayer.h"
#include "framework/shell/input/CTriggerDispatcher.h"
#include "platform/core/Input.h"
#include "platform/core/SceneFile.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"

namespace {

// Canvas centre (0, 0) is screen (360, 640) on the default 720 x 1280 screen.
glm::vec2 Screen(glm::vec2 a_stCanvas) { return a_stCanvas + glm::vec2(360, 640); }

// Builds a canvas that receives injected pointer input. Tests work in canvas units from the
// centre; Down, Move and Up turn these into screen positions and run a frame, so the event system
// has handled one step before the next is injected.
class CInputTest : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    m_oWorld.AddSystem(&m_oEvents);
    // Sound requests are recorded by path instead of played, so m_oSounds shows both which sounds
    // were asked for and in what order.
    CSceneManager::Hooks().PlayEffectSnd = [this](const std::string& a_oPath) { m_oSounds.push_back(a_oPath); };
    m_oCanvas = m_oWorld.CreateNode("Canvas");
    eng::RectTransform::Of(m_oCanvas);
    auto* pScaler = m_oCanvas->AddComponent<eng::CanvasScaler>();
    pScaler->uiScaleMode = eng::ScaleMode::ScaleWithScreenSize;
    // The reference size equals the default screen size, so one canvas unit is one pixel. Screen()
    // relies on this: it adds an offset and does no scaling.
    pScaler->referenceResolution = {720, 1280};
    m_oCanvas->AddComponent<eng::Canvas>();
  }
  void TearDown() override {
    // The event system is a member of this class and is destroyed before the base class's world,
    // so the world has to let go of it first.
    m_oWorld.RemoveSystem(&m_oEvents);
    ShellTest::TearDown();
  }
  // A 200 x 100 button at the canvas centre with the touch components.
  eng::Node* MakeButton() {
    eng::Node* pNode = m_oCanvas->CreateChild("btn");
    eng::RectTransform::Of(pNode)->SetSizeDelta({200, 100});
    pNode->AddComponent<eng::Image>();
    m_oButton = pNode->AddComponent<eng::Button>();
    m_oScaler = pNode->AddComponent<CTouchScaler>();
    pNode->AddComponent<CTouchSndPlayer>();
    m_oInteractable = pNode->AddComponent<CTouchInteractable>();
    return pNode;
  }
  // Takes the inject method as a member pointer, so that press, move and release share one path:
  // convert the position, inject, run one frame. A press and a release thus fall in different
  // frames.
  void Pointer(void (eng::Input::*a_pInject)(glm::vec2), glm::vec2 a_stCanvas) {
    (eng::Input::Instance().*a_pInject)(Screen(a_stCanvas));
    Frames(1);
  }
  void Down(glm::vec2 p) { Pointer(&eng::Input::InjectPointerDown, p); }
  void Move(glm::vec2 p) { Pointer(&eng::Input::InjectPointerMove, p); }
  void Up(glm::vec2 p) { Pointer(&eng::Input::InjectPointerUp, p); }

  eng::EventSystem m_oEvents;
  eng::Node* m_oCanvas = nullptr;
  // These three handles are empty until MakeButton has run; a test that uses them must call it
  // first.
  eng::Handle<eng::Button> m_oButton;
  eng::Handle<CTouchScaler> m_oScaler;
  eng::Handle<CTouchInteractable> m_oInteractable;
  std::vector<std::string> m_oSounds;
};

TEST_F(CInputTest, ReleaseSoundsOnlyOverTheButtonAndScalesInRealTime) {
  eng::Node* pButton = MakeButton();
  int nClicks = 0;
  m_oButton->onClick.AddListener([&] { ++nClicks; });
  // At time scale 0 an animation on game time would stay at its start, so the 1.05 and 1.0 checks
  // below pass only if the scaler runs on real time.
  eng::Time::Instance().SetTimeScale(0.0f);  // a paused game: buttons still respond
  Frames(1);

  // Press and release over the button: both sounds, a click, scaled up and back.
  Down({0, 0});
  EXPECT_EQ(m_oSounds, (std::vector<std::string>{"Sounds/Global/G_TouchBegin"}));
  Frames(8);  // 0.3 s of real time
  EXPECT_FLOAT_EQ(pButton->GetLocalScale().x, 1.05f);
  Up({0, 0});
  Frames(8);
  EXPECT_FLOAT_EQ(pButton->GetLocalScale().x, 1.0f);
  EXPECT_EQ(m_oSounds.back(), "Sounds/Global/G_TouchEnd");
  EXPECT_EQ(nClicks, 1);

  // Press, drag off, release: the press sound, no release sound, no click.
  m_oSounds.clear();
  Down({0, 0});
  // The button reaches 50 units above the centre, so a pointer at y = 300 is well outside it.
  Move({0, 300});
  Up({0, 300});
  EXPECT_EQ(m_oSounds, (std::vector<std::string>{"Sounds/Global/G_TouchBegin"}));
  EXPECT_EQ(nClicks, 1);
}

TEST_F(CInputTest, ADisabledInteractableNeitherClicksScalesNorSounds) {
  eng::Node* pButton = MakeButton();
  int nClicks = 0;
  m_oButton->onClick.AddListener([&] { ++nClicks; });
  Frames(1);
  // One switch on CTouchInteractable has to silence three separate components on the node: the
  // button's click, the scaler and the sound player.
  m_oInteractable->SetInteractable(false);
  Down({0, 0});
  Frames(8);
  Up({0, 0});
  EXPECT_TRUE(m_oSounds.empty());
  EXPECT_EQ(pButton->GetLocalScale(), glm::vec3(1.0f));
  EXPECT_EQ(nClicks, 0);

  // Enabled again, with animations ignored: the scale changes at once.
  m_oInteractable->SetInteractable(true);
  m_oScaler->IsIgnoreAni = true;
  Down({0, 0});
  // Down runs a single frame, so the full 1.05 here means there was no gradual change. The earlier
  // test needed eight more frames for it.
  EXPECT_FLOAT_EQ(pButton->GetLocalScale().x, 1.05f);
  Up({0, 0});
  EXPECT_FLOAT_EQ(pButton->GetLocalScale().x, 1.0f);
  EXPECT_EQ(nClicks, 1);
  // One sound for the press and one for the release; the disabled press before them added none.
  EXPECT_EQ(m_oSounds.size(), 2u);
}

TEST_F(CInputTest, TouchAndDragDispatchersCallBackInOrder) {
  eng::Node* pNode = m_oCanvas->CreateChild("pad");
  eng::RectTransform::Of(pNode)->SetSizeDelta({400, 400});
  pNode->AddComponent<eng::Image>();
  auto* pTouch = pNode->AddComponent<CTouchDispatcher>();
  auto* pDrag = pNode->AddComponent<CDragDispatcher>();
  std::vector<std::string> oLog;
  // Makes a callback that logs a_pName. The sender parameter is generic, so the same helper fits
  // the touch and the drag dispatcher, whose callbacks take different sender types.
  auto Log = [&oLog](const char* a_pName) {
    return [&oLog, a_pName](auto* a_oSender, eng::PointerEventData&) {
      EXPECT_NE(a_oSender, nullptr);
      oLog.push_back(a_pName);
    };
  };
  pTouch->BeginCallback = Log("begin");
  pTouch->MoveCallback = Log("move");
  pTouch->EndCallback = Log("end");
  pDrag->BeginCallback = Log("drag-begin");
  pDrag->DragCallback = Log("drag");
  // No end callback on the drag dispatcher: skipped.
  Frames(1);
  Down({0, 0});
  Move({0, 50});
  Move({0, 80});
  Up({0, 80});
  // The press gives "begin". The move to 50 gives "drag-begin", "move" and "drag", the move to 80
  // gives "move" and "drag", and the release gives "end". The drag dispatcher has no end callback,
  // so it adds nothing after that.
  EXPECT_EQ(oLog, (std::vector<std::string>{"begin", "drag-begin", "move", "drag", "move", "drag", "end"}));
}

TEST_F(CInputTest, ResizerTakesAClampedShareOfTheCanvas) {
  // Set before the nodes are built, as the expected sizes are shares of this canvas: a rate of 0.5
  // gives 360 x 640.
  CSceneManager::CanvasSize = {720.0f, 1280.0f};
  const struct {
    float m_fRate;
    float m_fKept;
  } oCases[] = {{0.5f, 0.5f}, {1.7f, 1.0f}, {-0.2f, 0.0f}};
  // The rates lie inside, above and below the range 0 to 1: 1.7 is kept as 1, the whole canvas,
  // and -0.2 as 0, an empty size.
  for (const auto& stCase : oCases) {
    nlohmann::json oData = {{"name", "sized"},
                            {"components", {{{"type", "RectTransform"}}, {{"type", "CResizer"}, {"m_fSizeRate", stCase.m_fRate}}}}};
    // The rate arrives through scene data, the way a scene file would set it, so the clamp has to
    // hold for loaded values. The size is read after one frame.
    eng::Node* pBuilt = eng::BuildNodeTree(m_oWorld, oData, m_oCanvas, "resizer case");
    Frames(1);
    auto* pResizer = pBuilt->GetComponent<CResizer>();
    EXPECT_FLOAT_EQ(pResizer->SizeRate(), stCase.m_fKept);
    EXPECT_EQ(eng::RectTransform::Of(pBuilt)->GetSize(), glm::vec2(720.0f, 1280.0f) * stCase.m_fKept);
  }
}

TEST_F(CInputTest, ContactDispatchersReportEnterAndExit) {
  eng::PhysicsWorld oPhysics(m_oWorld);
  eng::Node* pFloor = m_oWorld.CreateNode("floor");
  pFloor->AddComponent<eng::BoxCollider>()->SetSize({10, 1, 10});
  eng::Node* pZone = m_oWorld.CreateNode("zone");
  pZone->SetPosition({0, 3, 0});
  auto* pZoneCollider = pZone->AddComponent<eng::BoxCollider>();
  pZoneCollider->SetSize({4, 1, 4});
  // As a trigger the zone reports contact without stopping the ball. A solid zone would catch it
  // above the floor, and neither "out:zone" nor "hit:floor" would be logged.
  pZoneCollider->SetTrigger(true);
  eng::Node* pBall = m_oWorld.CreateNode("ball");
  pBall->SetPosition({0, 5, 0});
  pBall->AddComponent<eng::SphereCollider>()->SetRadius(0.5f);
  // Only the ball has a rigid body, so it falls while the floor and the zone stay where they are.
  pBall->AddComponent<eng::Rigidbody>();
  auto* pCollision = pBall->AddComponent<CCollisionDispatcher>();
  auto* pTrigger = pBall->AddComponent<CTriggerDispatcher>();
  std::vector<std::string> oLog;
  pCollision->EnterCallback = [&](CCollisionDispatcher*, const eng::Collision& a_oCollision) {
    oLog.push_back("hit:" + a_oCollision.node->GetName());
  };
  pTrigger->EnterCallback = [&](CTriggerDispatcher*, eng::Collider& a_oOther) {
    oLog.push_back("in:" + a_oOther.GetNode()->GetName());
  };
  pTrigger->ExitCallback = [&](CTriggerDispatcher*, eng::Collider& a_oOther) {
    oLog.push_back("out:" + a_oOther.GetNode()->GetName());
  };
  Frames(60);
  // The order follows from the heights. The ball's centre starts at 5 with radius 0.5, and the
  // zone spans 2.5 to 3.5. It enters with its centre at 4, leaves at 2, and meets the floor's top
  // (0.5) at 1, so the exit comes before the hit.
  EXPECT_EQ(oLog, (std::vector<std::string>{"in:zone", "out:zone", "hit:floor"}));
}

}  // namespace

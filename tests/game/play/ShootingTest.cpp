// Aiming and firing on the shipped main scene with physics: the raise, the
// steering rate and its clamp, the cancel, the zoom, the sniper's bullet and
// the shotgun's sweep, and one shot at a time.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "framework/shell/resource/CResManager.h"
#include "game/play/CBullet.h"
#include "game/play/Follow_Camera.h"
#include "game/play/PlayTestSupport.h"
#include "game/play/Target_Score.h"
#include "game/play/destruction.h"
#include "platform/core/Input.h"
#include "platform/core/Node.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

constexpr glm::vec2 TOUCH{360.0f, 640.0f};

class ShootingTest : public play_test::PlayTest {
 protected:
  void SetUp() override {
    m_pPhysics = std::make_unique<eng::PhysicsWorld>(m_oWorld);
    eng::Input::Instance().Reset();
    PlayTest::SetUp();
  }
  void TearDown() override { eng::Input::Instance().Reset(); }

  eng::Node* Camera() { return m_pMain->SubMainCamera()->GetNode(); }
  static void Down(glm::vec2 a_stAt = TOUCH) { eng::Input::Instance().InjectPointerDown(a_stAt); }
  static void Move(glm::vec2 a_stTo) { eng::Input::Instance().InjectPointerMove(a_stTo); }
  static void Up() { eng::Input::Instance().InjectPointerUp(eng::Input::Instance().PointerPosition()); }
  // Touch down and hold until the gun is up.
  void Raise() {
    Down();
    for (int i = 0; i < 100 && !Play().isAim; ++i) Frames(1);
    ASSERT_TRUE(Play().isAim);
  }
  int Bullets() const { return m_pMain->m_stage_bullet + m_pMain->action_bullet; }
  static int Count_Bullets(eng::Node* a_pRoot) {
    int nCount = 0;
    if (a_pRoot == nullptr) return 0;
    if (a_pRoot->GetComponent<CBullet>() != nullptr && !a_pRoot->IsDestroyRequested()) ++nCount;
    for (const auto& oChild : a_pRoot->Children()) nCount += Count_Bullets(oChild.get());
    return nCount;
  }
  eng::Node* Spawn_At(const std::string& a_oKey, const glm::vec3& a_stAt) {
    auto oTemplate = CResManager::Inst().GetRes<STObjTemplate>("Prefabs/Target/" + a_oKey);
    EXPECT_TRUE(oTemplate);
    eng::Node* pCopy = oTemplate->Instantiate(m_oWorld, CSceneManager::ObjRoot(), false);
    pCopy->SetPosition(a_stAt);
    pCopy->SetLocalScale(glm::vec3(2.0f));
    pCopy->SetActive(true);
    m_pMain->spawns.emplace_back(pCopy);
    return pCopy;
  }
  // Turns the view (and the player) to look at `a_stAt` from the camera.
  void Aim_At(const glm::vec3& a_stAt) {
    const glm::vec3 stDir = glm::normalize(a_stAt - Camera()->GetPosition());
    const float fYaw = glm::degrees(std::atan2(stDir.x, stDir.z));
    const float fPitch = -glm::degrees(std::asin(stDir.y));
    Camera()->SetEulerAngles({fPitch, fYaw, 0.0f});
  }

  std::unique_ptr<eng::PhysicsWorld> m_pPhysics;
};

TEST(ShootingRules, ClampAngleAndScore) {
  struct Clamp { float angle, expected; };
  for (const Clamp& c : {Clamp{10, 10}, Clamp{30, 25}, Clamp{180, 25}, Clamp{-10, 350}, Clamp{-30, 335},
                         Clamp{300, 335}, Clamp{345, 345}, Clamp{0, 0}}) {
    EXPECT_FLOAT_EQ(Game_Play::ClampAngle(c.angle, -25.0f, 25.0f), c.expected) << c.angle;
  }
  struct Score { float distance; int points; };
  for (const Score& c : {Score{0.0f, 10}, Score{0.49f, 10}, Score{0.5f, 9}, Score{0.56f, 9}, Score{0.6f, 8},
                         Score{0.68f, 7}, Score{0.7f, 6}, Score{-1.0f, 0}, Score{-0.5f, 6}}) {
    EXPECT_EQ(Game_Play::Get_Score(c.distance), c.points) << c.distance;
  }
  EXPECT_EQ(Game_Play::Check_Distance({0, 0, 0}, {0.3f, 0.4f, 0}), 9);
}

TEST_F(ShootingTest, ZoomSetsTheFieldOfView) {
  Start_And_Wait(1);
  struct Case { int zoom; float fov; };
  for (const Case& c : {Case{50, 78.0f}, Case{25, 91.0f}, Case{35, 86.0f}, Case{0, 104.0f}}) {
    m_pMain->zoom = c.zoom;
    m_pMain->Scope_On();
    EXPECT_FLOAT_EQ(m_pMain->SubMainCamera()->fieldOfView, c.fov) << c.zoom;
    m_pMain->Scope_Off();
    EXPECT_FLOAT_EQ(m_pMain->SubMainCamera()->fieldOfView, 104.0f);
  }
}

// The layout scales the play world down; what falls, is pushed or strikes a
// bottle does so in the play world's own units.
TEST_F(ShootingTest, PiecesFallAndBreakInThePlayWorldsUnits) {
  Start_And_Wait(1);
  const float fScale = Game_Play::Play_Scale();
  ASSERT_LT(fScale, 0.5f);
  EXPECT_NEAR(m_pPhysics->GetGravity().y, -Game_Play::GRAVITY * fScale, 1e-5f);

  // Half a second of free fall: 1.23 play units.
  eng::Node* pBox = CSceneManager::ObjRoot()->CreateChild("box");
  pBox->SetLocalPosition({0.0f, 40.0f, 30.0f});
  pBox->AddComponent<eng::BoxCollider>()->SetSize(glm::vec3(0.1f));
  pBox->AddComponent<eng::Rigidbody>();
  Seconds(0.5f);
  EXPECT_NEAR(40.0f - pBox->GetLocalPosition().y, 0.5f * 9.81f * 0.25f, 0.12f);

  // A bottle breaks on a contact faster than 5 play units per second.
  for (float fSpeed : {4.9f, 5.1f}) {
    destruction* pBottle = Spawn_At("obj_006", glm::vec3((fSpeed - 5.0f) * 10.0f, -0.1f, 1.0f))->GetComponentInChildren<destruction>();
    ASSERT_NE(pBottle, nullptr);
    eng::Collision stHit;
    stHit.node = eng::Handle<eng::Node>(pBox);
    stHit.relativeVelocity = glm::vec3(0.0f, -fSpeed * fScale, 0.0f);
    pBottle->OnCollisionEnter(stHit);
    EXPECT_EQ(pBottle->IsCrushed(), fSpeed > 5.0f) << fSpeed;
  }

  // The crush pushes each chunk (mass 1) with 200 for one step: 4 play units
  // per second towards the shooter, on average (the chunks knock each other).
  destruction* pBottle = Spawn_At("obj_006", glm::vec3(0.0f, -0.1f, 2.0f))->GetComponentInChildren<destruction>();
  Frames(1);
  pBottle->Crushing();
  Frames(2);
  float fMomentum = 0.0f, fMass = 0.0f;
  for (const auto& oChunk : pBottle->Chunks) {
    const eng::Rigidbody* pBody = oChunk->GetComponent<eng::Rigidbody>();
    fMomentum += -pBody->GetVelocity().z / fScale * pBody->GetMass();
    fMass += pBody->GetMass();
  }
  EXPECT_NEAR(fMomentum / fMass, 4.0f * static_cast<float>(pBottle->Chunks.size()) / fMass, 0.5f);

  // Pieces come to rest below 0.2 play units per second: one drifting at 0.5
  // keeps going (in world units it is slower than 0.2), one at 0.1 stops.
  for (float fSpeed : {0.5f, 0.1f}) {
    eng::Node* pPiece = CSceneManager::ObjRoot()->CreateChild("drifting");
    pPiece->SetLocalPosition({fSpeed * 100.0f, 60.0f, 30.0f});
    pPiece->AddComponent<eng::BoxCollider>()->SetSize(glm::vec3(0.1f));
    eng::Rigidbody* pBody = pPiece->AddComponent<eng::Rigidbody>();
    pBody->SetUseGravity(false);
    pBody->SetVelocity({0.0f, 0.0f, fSpeed * fScale});
    Seconds(3.0f);
    EXPECT_EQ(pBody->IsSleeping(), fSpeed < Game_Play::SLEEP_SPEED) << fSpeed;
    if (fSpeed > Game_Play::SLEEP_SPEED) {
      EXPECT_NEAR(pPiece->GetLocalPosition().z, 30.0f + 3.0f * fSpeed, 0.05f);
    }
  }
}

TEST_F(ShootingTest, HoldingAwayTurnsAtARateAndStopsAt25Degrees) {
  Start_And_Wait(1);
  ASSERT_EQ(Play().eGame, EGameStat::PLAY);
  Raise();
  EXPECT_TRUE(Shown(m_pMain->obj_scope));
  // 100 px below the touch-down point for one second: the view pitches 16 degrees down.
  Move(TOUCH - glm::vec2(0, 100));
  Seconds(1.0f);
  EXPECT_NEAR(Camera()->GetEulerAngles().x, 16.0f, 0.4f);
  EXPECT_NEAR(Play().obj_player->GetEulerAngles().x, 16.0f, 0.4f);
  struct Case { glm::vec2 offset; int axis; float expected; };
  for (const Case& c : {Case{{0, -100}, 0, 25.0f}, Case{{0, 100}, 0, 335.0f}, Case{{300, 0}, 1, 25.0f},
                        Case{{-300, 0}, 1, 335.0f}}) {
    Move(TOUCH + c.offset);
    Seconds(4.0f);
    EXPECT_NEAR(Camera()->GetEulerAngles()[c.axis], c.expected, 0.01f) << c.offset.x << "," << c.offset.y;
  }
  EXPECT_EQ(Play().eGame, EGameStat::PLAY);
}

TEST_F(ShootingTest, ReleaseBeforeTheRaiseSpendsNothing) {
  Start_And_Wait(1);
  const int nBullets = Bullets();
  Down();
  Frames(2);
  EXPECT_TRUE(Play().anim->GetBool("Aim"));
  Move(TOUCH + glm::vec2(0, 200));
  Frames(1);
  Up();
  Seconds(1.0f);
  EXPECT_EQ(Bullets(), nBullets);
  EXPECT_FALSE(Play().isAim);
  EXPECT_FALSE(Play().anim->GetBool("Aim"));
  EXPECT_EQ(Play().eGame, EGameStat::PLAY);
  EXPECT_EQ(Count_Bullets(CSceneManager::ObjRoot()), 0);
  EXPECT_NEAR(glm::length(Camera()->GetEulerAngles()), 0.0f, 1e-3f);
  EXPECT_FALSE(Shown(m_pMain->obj_scope));
}

TEST_F(ShootingTest, SniperShotThroughABottleScoresItAndTheRingOnce) {
  Start_And_Wait(1);  // obj_000, a ring, at pos_7
  m_pMain->m_stage_score = 1000.0f;  // play goes on after the shot
  eng::Node* pRing = m_pMain->spawns.at(0).Get();
  // The bull's centre, and a bottle on a table half way along the line to it.
  const glm::vec3 stBull = pRing->FindInSubtree("rings")->TransformPoint({0.0f, 1.2f, 0.0f});
  eng::Node* pTable = Spawn_At("obj_006", glm::vec3(0.0f));
  destruction* pBottle = pTable->GetComponentInChildren<destruction>();
  ASSERT_NE(pBottle, nullptr);
  const glm::vec3 stGlass = pBottle->GetNode()->TransformPoint({0.0f, 0.1925f, 0.0f});
  pTable->SetPosition(stBull * 0.5f - stGlass);
  const Target_Score* pBullRing = pRing->FindInSubtree("ring_0")->GetComponent<Target_Score>();
  const glm::vec3 stFaceAt = pRing->FindInSubtree("rings")->GetLocalPosition();
  Frames(2);

  const int nBullets = Bullets();
  Raise();
  Aim_At(stBull);
  Frames(1);
  Up();
  Frames(1);
  EXPECT_EQ(Play().eGame, EGameStat::LOAD);
  EXPECT_EQ(Bullets(), nBullets - 1);
  EXPECT_TRUE(pBottle->IsCrushed());  // at once, by the ray
  EXPECT_EQ(Count_Bullets(CSceneManager::ObjRoot()), 1);
  Follow_Camera* pChase = m_pMain->Bullet_Camera.Get();
  EXPECT_TRUE(Shown(pChase->GetNode()));
  Seconds(0.6f);
  EXPECT_EQ(m_pMain->m_score, pBullRing->m_score + pBottle->score);
  EXPECT_TRUE(pChase->is_hit);  // the close-up near the bottle
  EXPECT_EQ(Count_Bullets(CSceneManager::ObjRoot()), 0);
  // The hole sits under the ring's face, 0.07 out on the shooter's side; the
  // face has tipped back and come to rest again.
  eng::Node* pFace = pRing->FindInSubtree("rings");
  eng::Node* pHole = pFace->FindInSubtree("Bullet_Hole");
  ASSERT_NE(pHole, nullptr);
  EXPECT_EQ(pHole->GetParent(), pFace);
  EXPECT_NEAR(pHole->GetLocalPosition().z, -0.07f, 1e-5f);
  // The face tipped and came to rest; the banner and the end check follow.
  EXPECT_GT(glm::length(pFace->GetLocalEulerAngles()), 0.1f);
  Seconds(5.0f);
  EXPECT_NEAR(glm::length(pFace->GetLocalPosition() - stFaceAt), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(pFace->GetLocalEulerAngles() - glm::vec3(0.0f)), 0.0f, 1e-3f);
  EXPECT_EQ(m_pMain->m_score, pBullRing->m_score + pBottle->score);
  EXPECT_EQ(Play().eGame, EGameStat::PLAY);
  EXPECT_FALSE(Shown(pChase->GetNode()));
}

TEST_F(ShootingTest, SniperMissScoresNothingAfterTheTimeOut) {
  Start_And_Wait(1);
  Raise();
  Camera()->SetEulerAngles({335.0f, 0.0f, 0.0f});  // the sky
  Frames(1);
  Up();
  Seconds(0.7f);
  EXPECT_EQ(Count_Bullets(CSceneManager::ObjRoot()), 1);
  Seconds(0.2f);
  EXPECT_EQ(Count_Bullets(CSceneManager::ObjRoot()), 0);
  EXPECT_EQ(m_pMain->m_score, 0);
  EXPECT_EQ(Text(m_pMain->txt_game_score), "MISS");
}

// A bullet still flying when the play is left (retry or home from the
// settings popup) never reports into the next play: neither its miss nor a hit.
TEST_F(ShootingTest, BulletInFlightDiesWithItsPlay) {
  for (const bool bIsRetry : {true, false}) {
    SCOPED_TRACE(bIsRetry ? "retry" : "home");
    Start_And_Wait(1);
    Raise();
    Camera()->SetEulerAngles({335.0f, 0.0f, 0.0f});  // the sky: a time-out miss
    Frames(1);
    Up();
    Frames(2);
    ASSERT_EQ(Count_Bullets(CSceneManager::ObjRoot()), 1);
    if (bIsRetry) {
      m_pMain->Retry_Game();
    } else {
      m_pMain->Back_Main();
      m_pMain->Start_Game(1);  // straight into the next play
    }
    m_pMain->txt_game_score->SetText("-");
    Frames(1);
    EXPECT_EQ(Count_Bullets(CSceneManager::ObjRoot()), 0);
    Seconds(6.0f);
    EXPECT_EQ(Text(m_pMain->txt_game_score), "-");
    EXPECT_EQ(m_pMain->m_score, 0);
    EXPECT_EQ(Play().eGame, EGameStat::PLAY);
    EXPECT_FALSE(Play().isShot);
    m_pMain->Back_Main();
    Seconds(3.0f);
  }
}

TEST_F(ShootingTest, ShotgunSweepReportsAfterItsDelay) {
  Start_And_Wait(2);  // shotgun
  const int nBullets = Bullets();
  Raise();
  Camera()->SetEulerAngles({335.0f, 0.0f, 0.0f});  // nothing breakable up there
  Up();
  Frames(1);
  EXPECT_EQ(Play().eGame, EGameStat::LOAD);
  EXPECT_EQ(Bullets(), nBullets - 1);
  EXPECT_EQ(Count_Bullets(CSceneManager::ObjRoot()), 0);
  // The banner is written by the shot's report: not before 2.2 s, then "MISS".
  m_pMain->txt_game_score->SetText("-");
  Seconds(2.1f);
  EXPECT_EQ(Text(m_pMain->txt_game_score), "-");
  Seconds(0.2f);
  EXPECT_EQ(Text(m_pMain->txt_game_score), "MISS");
  EXPECT_EQ(m_pMain->m_score, 0);
}

// The shotgun's flash sits on the gun's muzzle (so it rides the recoil), dust
// rises where the pellets strike, and all of it clears up by itself.
TEST_F(ShootingTest, ShotgunFlashRidesTheMuzzleAndItsEffectsClearUp) {
  Start_And_Wait(2);
  Raise();
  Camera()->SetEulerAngles({20.0f, 0.0f, 0.0f});  // the ground
  Up();
  Frames(1);
  std::function<int(eng::Node*, const std::string&)> Count = [&](eng::Node* a_pRoot, const std::string& a_oName) {
    int nCount = a_pRoot->GetName() == a_oName && !a_pRoot->IsDestroyRequested() ? 1 : 0;
    for (const auto& oChild : a_pRoot->Children()) nCount += Count(oChild.get(), a_oName);
    return nCount;
  };
  eng::Node* pMuzzle = Play().muzzlePoint.Get();
  ASSERT_NE(pMuzzle, nullptr);
  EXPECT_EQ(Count(pMuzzle, "Muzzle_Flash"), 1);
  EXPECT_GT(Count(CSceneManager::ObjRoot(), "Pellet_Puff"), 0);
  Seconds(2.5f);
  EXPECT_EQ(Count(pMuzzle, "Muzzle_Flash"), 0);
  EXPECT_EQ(Count(CSceneManager::ObjRoot(), "Pellet_Puff"), 0);
}

// A tap while a shotgun shot is being resolved fires nothing, even when the
// bullet view of the shot before returns to play meanwhile; the end check runs
// once per shot.
TEST_F(ShootingTest, OneShotAtATime) {
  Start_And_Wait(2);
  m_pMain->m_stage_score = 1000.0f;
  Raise();
  Up();
  Seconds(4.6f);  // resolved, banner out: the end check let play go on at once
  ASSERT_EQ(Play().eGame, EGameStat::PLAY);
  const int nAfterFirst = Bullets();
  Raise();
  Up();
  Frames(1);
  ASSERT_EQ(Bullets(), nAfterFirst - 1);
  // The first shot's delayed return to play passes during the second shot.
  Seconds(1.2f);
  EXPECT_EQ(Play().eGame, EGameStat::LOAD);
  EXPECT_TRUE(Play().isShot);
  Down();
  Frames(1);
  Up();
  Frames(1);
  EXPECT_EQ(Bullets(), nAfterFirst - 1);
  // The settings popup during the shot returns to the shot's state.
  Play().Pause();
  EXPECT_EQ(Play().eGame, EGameStat::PAUSE);
  Play().Resume();
  EXPECT_EQ(Play().eGame, EGameStat::LOAD);
  Seconds(4.0f);
  EXPECT_EQ(Play().eGame, EGameStat::PLAY);
  EXPECT_FALSE(Play().isShot);
}

}  // namespace

// Targets and breakables: a bottle's health and contact strength, one crush
// per bottle however many times a shot reaches it, the chunks' push and
// removal, the swap of a breakable for its broken copy, the small movers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/play/Breakable.h"
#include "game/play/Game_Play.h"
#include "game/play/Target_Motion.h"
#include "game/play/Target_Score.h"
#include "game/play/destruction.h"
#include "platform/core/AppFacts.h"
#include "platform/core/Log.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Node.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "game/play/TargetTestSupport.h"

namespace {

// Adds bottle building and hand-made collisions to the target fixture. Most tests call the
// handlers directly, so the speed and the other body are exact; frames are run only where physics
// steps or timed removal matter.
class TargetsTest : public target_test::TargetsFixture {
 protected:
  // A target root holding a bottle (renderer, collider, the whole model to
  // hide) with two chunks, inactive, below it.
  struct Bottle {
    // Plain pointers to nodes that the world owns. They dangle once the bottle is removed, so
    // tests that wait for the removal take an eng::Handle beforehand and ask that instead.
    eng::Node* root;
    eng::Node* node;
    eng::Node* whole;
    destruction* crush;
    std::vector<eng::Node*> chunks;
  };
  // Builds a bottle 0.6 high around a_stAt and wires it by hand: the destruction component gets
  // the chunks it will release and the model it will hide.
  Bottle Make_Bottle(const glm::vec3& a_stAt = glm::vec3(0.0f)) {
    Bottle stBottle{};
    stBottle.root = m_oWorld.CreateNode("obj_006");
    stBottle.root->SetPosition(a_stAt);
    stBottle.node = stBottle.root->CreateChild("bottle");
    stBottle.node->AddComponent<eng::MeshRenderer>();
    stBottle.node->AddComponent<eng::BoxCollider>()->SetSize(glm::vec3(0.3f, 0.6f, 0.3f));
    stBottle.whole = stBottle.node->CreateChild("whole");
    for (int i = 0; i < 2; ++i) {
      eng::Node* pChunk = stBottle.node->CreateChild("chunk_" + std::to_string(i));
      // The chunks sit above the bottle's box and 0.5 apart, while they are only 0.1 wide, so they
      // touch neither it nor each other.
      pChunk->SetLocalPosition(glm::vec3(0.5f * static_cast<float>(i), 1.0f, 0.0f));
      pChunk->AddComponent<eng::BoxCollider>()->SetSize(glm::vec3(0.1f));
      // Without gravity a chunk's later speed comes from the push alone, which the speed checks
      // rely on.
      pChunk->AddComponent<eng::Rigidbody>()->SetUseGravity(false);
      pChunk->SetActive(false);
      stBottle.chunks.push_back(pChunk);
    }
    stBottle.crush = stBottle.node->AddComponent<destruction>();
    for (eng::Node* pChunk : stBottle.chunks) stBottle.crush->Chunks.emplace_back(pChunk);
    stBottle.crush->HidingObjs.emplace_back(stBottle.whole);
    return stBottle;
  }

  // Fills in just the other node and the relative velocity; the remaining members keep their
  // defaults. What the other node carries, such as a BulletsDamage, decides how the hit is judged.
  eng::Collision Hit_By(eng::Node* a_pOther, const glm::vec3& a_stRelativeVelocity) {
    eng::Collision stHit;
    stHit.node = eng::Handle<eng::Node>(a_pOther);
    stHit.relativeVelocity = a_stRelativeVelocity;
    return stHit;
  }
};

TEST_F(TargetsTest, BottleBreaksOnTheThirdHitOfForty) {
  Bottle stBottle = Make_Bottle();
  eng::Node* pProjectile = m_oWorld.CreateNode("projectile");
  pProjectile->AddComponent<BulletsDamage>()->Damage = 40;
  // Damage counts even when the projectile is slower than `strength`; a fast
  // one still only takes its damage off.
  const bool kBrokenAfter[] = {false, false, true};
  for (int i = 0; i < 3; ++i) {
    // The second hit comes at 50, far above the speed that breaks a bottle on contact, yet it must
    // only take off its 40 damage.
    stBottle.crush->OnCollisionEnter(Hit_By(pProjectile, glm::vec3(0.0f, 0.0f, i == 1 ? 50.0f : 1.0f)));
    EXPECT_EQ(stBottle.crush->IsCrushed(), kBrokenAfter[i]) << "after hit " << i + 1;
  }
  // Three hits take 120 from a starting health of 100, and the rest is not cut off at 0.
  EXPECT_EQ(stBottle.crush->Health, -20);
  EXPECT_EQ(m_pPlay->Add_Score, 5);
}

TEST_F(TargetsTest, ContactFasterThanStrengthBreaks) {
  struct Case {
    glm::vec3 velocity;
    bool broken;
  };
  // The length of the velocity counts, not a single axis, and it must be above 5: exactly 5 holds,
  // while (3, -4.1, 0) has length of about 5.08 and breaks the bottle.
  const Case kCases[] = {
      {{0.0f, -4.9f, 0.0f}, false}, {{0.0f, 0.0f, 5.0f}, false}, {{3.0f, -4.1f, 0.0f}, true}, {{0.0f, -5.1f, 0.0f}, true}};
  for (const Case& stCase : kCases) {
    Bottle stBottle = Make_Bottle();
    eng::Node* pStone = m_oWorld.CreateNode("stone");
    // The stone carries no BulletsDamage, so only its speed can break the bottle.
    stBottle.crush->OnCollisionEnter(Hit_By(pStone, stCase.velocity));
    EXPECT_EQ(stBottle.crush->IsCrushed(), stCase.broken) << glm::length(stCase.velocity);
  }
}

TEST_F(TargetsTest, FallingBodyBreaksTheBottleOnlyWhenFast) {
  // Real contacts: a ball dropped onto a bottle, slow and fast.
  const float kSpeeds[] = {2.0f, 9.0f};
  for (float fSpeed : kSpeeds) {
    // The speed also sets the place, x = 20 and x = 90, which keeps the two pairs out of each
    // other's way.
    Bottle stBottle = Make_Bottle(glm::vec3(fSpeed * 10.0f, 0.0f, 0.0f));
    eng::Node* pBall = m_oWorld.CreateNode("ball");
    // Half the bottle (0.3) plus the ball's radius (0.1) is 0.4, so at 0.45 the ball starts 0.05
    // clear of it and the contact begins during the run.
    pBall->SetPosition(stBottle.root->GetPosition() + glm::vec3(0.0f, 0.45f, 0.0f));
    pBall->AddComponent<eng::SphereCollider>()->SetRadius(0.1f);
    eng::Rigidbody* pBody = pBall->AddComponent<eng::Rigidbody>();
    // With gravity off, the ball arrives at the speed set here and not at a faster one.
    pBody->SetUseGravity(false);
    pBody->SetVelocity(glm::vec3(0.0f, -fSpeed, 0.0f));
    Seconds(0.5f);
    EXPECT_EQ(stBottle.crush->IsCrushed(), fSpeed > 5.0f) << fSpeed;
  }
}

TEST_F(TargetsTest, CrushingBreaksTheBottleAndRemovesItLater) {
  Bottle stBottle = Make_Bottle();
  // The delay from crushing to removal. The checks below look at about 1.7 s, when the nodes must
  // still exist, and at about 2.2 s, when they must be gone.
  stBottle.crush->time = 2.0f;
  Seconds(0.1f);
  stBottle.crush->Crushing();
  EXPECT_FALSE(stBottle.whole->IsActiveSelf());
  // The bottle's node stays for now; only its renderer and collider are switched off, so it can
  // neither be seen nor hit while it waits for removal.
  EXPECT_FALSE(stBottle.node->GetComponent<eng::MeshRenderer>()->IsEnabled());
  EXPECT_FALSE(stBottle.node->GetComponent<eng::BoxCollider>()->IsEnabled());
  for (eng::Node* pChunk : stBottle.chunks) {
    EXPECT_TRUE(pChunk->IsActiveSelf());
    // Moved out beside the target root, where it was.
    EXPECT_EQ(pChunk->GetParent(), nullptr);
  }
  EXPECT_EQ(m_pPlay->Add_Score, 5);
  // The push shows up as velocity only after a physics step, so some frames have to pass before it
  // is read.
  Seconds(0.2f);
  // Pushed towards the shooter (-z).
  for (eng::Node* pChunk : stBottle.chunks) EXPECT_LT(pChunk->GetComponent<eng::Rigidbody>()->GetVelocity().z, -1.0f);

  // Taken while the nodes still exist: a handle turns false when its node is removed, where the
  // plain pointers would dangle.
  eng::Handle<eng::Node> oNode(stBottle.node), oChunk(stBottle.chunks[0]);
  Seconds(1.5f);
  EXPECT_TRUE(oNode && oChunk);
  Seconds(0.5f);
  EXPECT_FALSE(oNode);
  EXPECT_FALSE(oChunk);
}

TEST_F(TargetsTest, ABottleIsCrushedOnce) {
  // The sniper's ray, then the bullet on the trigger, then a chunk falling on
  // it: the points count once and the chunks are pushed once.
  Bottle stBottle = Make_Bottle();
  Seconds(0.1f);
  stBottle.crush->Crushing();
  stBottle.crush->Crushing();
  // A speed of 9 would break a whole bottle, so only the fact that it is already crushed keeps
  // this hit from counting.
  stBottle.crush->OnCollisionEnter(Hit_By(stBottle.chunks[0], glm::vec3(0.0f, -9.0f, 0.0f)));
  EXPECT_EQ(m_pPlay->Add_Score, 5);
  Seconds(0.2f);
  const float fSpeed = glm::length(stBottle.chunks[0]->GetComponent<eng::Rigidbody>()->GetVelocity());

  // A second bottle, far away and crushed only once, gives the speed of a single push to compare
  // with.
  Bottle stOther = Make_Bottle(glm::vec3(50.0f, 0.0f, 0.0f));
  Seconds(0.1f);
  stOther.crush->Crushing();
  Seconds(0.2f);
  // A force of 200 on mass 1 for 0.02 s gives 4 m/s; had the first bottle's chunks been pushed
  // twice, they would move at about 8.
  EXPECT_NEAR(fSpeed, glm::length(stOther.chunks[0]->GetComponent<eng::Rigidbody>()->GetVelocity()), 0.1f);
  EXPECT_NEAR(fSpeed, 4.0f, 0.2f) << "one push of 200 on a body of mass 1 for one 0.02 s step";
  EXPECT_EQ(m_pPlay->Add_Score, 10);
}

TEST_F(TargetsTest, BottleRemovedEarlyTakesItsChunks) {
  Bottle stBottle = Make_Bottle();
  Seconds(0.1f);
  stBottle.crush->Crushing();
  eng::Handle<eng::Node> oChunk(stBottle.chunks[1]);
  // Crushing has moved the chunks out from under the root, so destroying it does not reach them
  // through the hierarchy. The bottle has to take them along itself, or they would be left in the
  // scene.
  m_oWorld.Destroy(stBottle.root);
  Seconds(0.1f);
  EXPECT_FALSE(oChunk);
}

TEST_F(TargetsTest, OnlyABulletSwapsABreakableForItsBrokenCopy) {
  struct Case {
    const char* tag;
    bool trigger;
    bool swapped;
  };
  // The tag alone decides: a bullet swaps the crate by trigger or by collision, anything else does
  // neither.
  const Case kCases[] = {{"Untagged", false, false}, {"Target", true, false}, {"Bullet", false, true}, {"Bullet", true, true}};
  for (const Case& stCase : kCases) {
    SCOPED_TRACE(std::string(stCase.tag) + (stCase.trigger ? " trigger" : " collision"));
    eng::Node* pCrate = m_oWorld.CreateNode("obj_009");
    pCrate->SetPosition(glm::vec3(3.0f, 0.0f, 8.0f));
    // A scale other than 1 shows that the copy takes over the size of the object it replaces.
    pCrate->SetLocalScale(glm::vec3(2.0f));
    Breakable* pBreak = pCrate->AddComponent<Breakable>();
    pBreak->obj_destory = "Prefabs/Target/Broken/Crate_Broken";
    eng::Node* pOther = m_oWorld.CreateNode("other");
    pOther->SetTag(stCase.tag);
    auto* pCollider = pOther->AddComponent<eng::SphereCollider>();
    eng::Handle<eng::Node> oCrate(pCrate);
    if (stCase.trigger) {
      // Sent twice before a frame runs, while the crate still exists. Two contacts at once must
      // still leave a single copy.
      pBreak->OnTriggerEnter(*pCollider);
      pBreak->OnTriggerEnter(*pCollider);
    } else {
      eng::Collision stHit;
      stHit.node = eng::Handle<eng::Node>(pOther);
      stHit.tag = stCase.tag;
      pBreak->OnCollisionEnter(stHit);
      pBreak->OnCollisionEnter(stHit);
    }
    // Destruction is carried out in the frame, so the crate's handle is checked only after one has
    // run.
    m_pLoop->Frame(1.0f / 30.0f);
    EXPECT_EQ(!oCrate, stCase.swapped);
    std::vector<eng::Node*> oCopies;
    // Copies are found by the start of their name among the scene's root nodes, leaving out those
    // already marked for destruction.
    for (eng::Node* pNode : m_oWorld.GetActiveScene()->GetRootNodes())
      if (pNode->GetName().rfind("Crate_Broken", 0) == 0 && !pNode->IsDestroyRequested()) oCopies.push_back(pNode);
    ASSERT_EQ(oCopies.size(), stCase.swapped ? 1u : 0u);
    if (!stCase.swapped) {
      m_oWorld.Destroy(pCrate);
      continue;
    }
    eng::Handle<eng::Node> oCopy(oCopies[0]);
    EXPECT_NEAR(glm::length(oCopy->GetPosition() - glm::vec3(3.0f, 0.0f, 8.0f)), 0.0f, 1e-4f);
    EXPECT_NEAR(oCopy->GetLossyScale().x, 2.0f, 1e-4f);
    // The copy lives for about 3 s: with the frame above this is roughly 2.83 s, and the next wait
    // brings it to 3.13 s.
    Seconds(2.8f);
    EXPECT_TRUE(oCopy);
    Seconds(0.3f);
    EXPECT_FALSE(oCopy);
  }
}

TEST_F(TargetsTest, BrokenCopyWithoutTemplateIsLoggedAndTheObjectStays) {
  eng::LogCapture oLog;
  eng::Node* pCrate = m_oWorld.CreateNode("obj_009");
  Breakable* pBreak = pCrate->AddComponent<Breakable>();
  pBreak->obj_destory = "Prefabs/Target/Broken/NoSuchThing";
  EXPECT_EQ(pBreak->Spawn(nullptr, glm::vec3(0.0f), glm::quat(1, 0, 0, 0)), nullptr);
  EXPECT_TRUE(oLog.Contains("NoSuchThing", eng::LogType::Error));
  pBreak->is_broken = false;
  // This template does load, as the swap test shows, so here it is the null object passed in that
  // makes Spawn return nothing.
  pBreak->obj_destory = "Prefabs/Target/Broken/Crate_Broken";
  EXPECT_EQ(pBreak->Spawn(nullptr, glm::vec3(0.0f), glm::quat(1, 0, 0, 0)), nullptr);
  m_pLoop->Frame(1.0f / 30.0f);
  // A failed swap must leave the original standing; otherwise the crate would vanish with nothing
  // in its place.
  EXPECT_FALSE(pCrate->IsDestroyRequested());
}

TEST_F(TargetsTest, HitMoveRotateAndTheInspectionCamera) {
  eng::Node* pPieces = m_oWorld.CreateNode("pieces");
  // Kept inactive while it is put together, so that Hit_Move comes alive on activation with the
  // piece and its body already in place.
  pPieces->SetActive(false);
  eng::Node* pPiece = pPieces->CreateChild("piece");
  pPiece->SetEulerAngles(glm::vec3(90.0f, 0.0f, 0.0f));  // its up is world +z
  pPiece->AddComponent<eng::BoxCollider>();
  pPiece->AddComponent<eng::Rigidbody>()->SetUseGravity(false);
  pPieces->AddComponent<Hit_Move>();
  pPieces->SetActive(true);
  m_pLoop->Frame(1.0f / 30.0f);
  const glm::vec3 stVelocity = pPiece->GetComponent<eng::Rigidbody>()->GetVelocity();
  // The piece is pushed against its own up direction at 5: its up is +z, so the velocity is -5 on
  // z.
  EXPECT_NEAR(stVelocity.z, -5.0f, 0.2f);

  eng::Node* pSpinner = m_oWorld.CreateNode("spinner");
  pSpinner->SetEulerAngles(glm::vec3(0.0f, 30.0f, 0.0f));
  Rotate* pRotate = pSpinner->AddComponent<Rotate>();
  pRotate->Step(0.5f);
  // The turn starts from the node's own 30 degrees and adds 50 in half a second, which is 100
  // degrees per second.
  EXPECT_NEAR(pRotate->angle.y, 80.0f, 1e-3f);
  EXPECT_NEAR(pSpinner->GetEulerAngles().y, 80.0f, 1e-2f);

  eng::Node* pCamera = m_oWorld.CreateNode("camera");
  cameraDemoCastle* pFly = pCamera->AddComponent<cameraDemoCastle>();
  pFly->speed = 4.0f;
  pFly->Step(0.0f, 0.0f, 0.9f, 1.0f);  // turn 90 degrees: forward is now +x
  pFly->Step(1.0f, 1.0f, 0.0f, 1.0f);  // diagonal, clamped to length 1
  // Speed 4 for one second gives 4 units. Without the clamp the diagonal input of length 1.41
  // would carry the camera about 5.66.
  EXPECT_NEAR(glm::length(pCamera->GetPosition()), 4.0f, 1e-3f);
  EXPECT_GT(pCamera->GetPosition().x, 2.0f);
}

}  // namespace

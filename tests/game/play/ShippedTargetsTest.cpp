// The shipped maps, target templates and broken copies: each loads without an
// error and has what stage play and the editor rely on; the scoring parts of
// a ring and a figure give their points where a ray meets them; a ray through
// a shipped bottle (its solid collider and its trigger) crushes it once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/shell/resource/CResManager.h"
#include "framework/shell/resource/CResTypes.h"
#include "game/play/Breakable.h"
#include "game/play/Target_Score.h"
#include "game/play/destruction.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "game/play/TargetTestSupport.h"

namespace {

// The tests find the shipped map and target files by folder, so a new file is checked without a
// change here. Each is placed in the world, run for a few frames so that start-up code can also
// log, examined node by node and destroyed before the next one. Two further tests shoot rays
// through the physics world at known targets: one compares the points of the part that is met
// first, the other crushes a bottle and reads the score from the play object. Place returns null
// when a template cannot be loaded or built, so callers assert on it before they use the node.
class ShippedTargetsTest : public target_test::TargetsFixture {
 protected:
  // Position and scale are set before the node is activated, so code that runs on activation finds
  // the final transform. The default scale of 2 suits targets; maps pass 1.
  eng::Node* Place(const std::string& a_oPath, const glm::vec3& a_stAt = glm::vec3(0.0f), float a_fScale = 2.0f) {
    auto oTemplate = CResManager::Inst().GetRes<STObjTemplate>(a_oPath);
    if (!oTemplate) return nullptr;
    eng::Node* pNode = oTemplate->Instantiate(m_oWorld, nullptr, false);
    if (pNode == nullptr) return nullptr;
    pNode->SetPosition(a_stAt);
    pNode->SetLocalScale(glm::vec3(a_fScale));
    pNode->SetActive(true);
    return pNode;
  }
  template <typename T>
  static std::vector<T*> All(eng::Node* a_pRoot) {
    return a_pRoot->GetComponentsInChildren<T>(true);
  }
  // Lists the root first and then each subtree in child order. Inactive nodes are included, as
  // nothing here tests the active flag.
  static void Walk(eng::Node* a_pNode, std::vector<eng::Node*>& a_oOut) {
    a_oOut.push_back(a_pNode);
    for (const auto& oChild : a_pNode->Children()) Walk(oChild.get(), a_oOut);
  }
};

TEST_F(ShippedTargetsTest, EveryMapLoadsWithItsStartAndTwelveSpawnPointsInOrder) {
  std::vector<std::string> oMaps = eng::FindResources("Prefabs/Map", {".json"}, "maps");
  ASSERT_GE(oMaps.size(), 5u);
  for (std::size_t i = 0; i < oMaps.size(); ++i) {
    const std::string oPath = "Prefabs/Map/map_" + std::to_string(i);
    SCOPED_TRACE(oPath);
    // With n files, finding every name from map_0 to map_(n-1) proves that the numbering has no
    // gap and no stray name.
    ASSERT_NE(std::find(oMaps.begin(), oMaps.end(), oPath), oMaps.end()) << "maps are numbered without gaps";
    // Made before Place, so that messages from loading are caught as well as those from the first
    // frames.
    eng::LogCapture oLog;
    eng::Node* pMap = Place(oPath, glm::vec3(0.0f), 1.0f);
    ASSERT_NE(pMap, nullptr);
    Seconds(0.1f);
    for (const auto& stEntry : oLog.Entries())
      if (stEntry.type >= eng::LogType::Warning) ADD_FAILURE() << stEntry.message;
    EXPECT_NE(pMap->FindInSubtree("start_pos"), nullptr);
    std::vector<eng::Node*> oNodes;
    Walk(pMap, oNodes);
    // FindInSubtree returns a single node and would hide a duplicate, so the nodes are counted.
    EXPECT_EQ(std::count_if(oNodes.begin(), oNodes.end(), [](eng::Node* n) { return n->GetName() == "obj_pos"; }), 1);
    EXPECT_EQ(All<eng::DirectionalLight>(pMap).size(), 1u) << "each map brings its own light";
    eng::Node* pPos = pMap->FindInSubtree("obj_pos");
    ASSERT_NE(pPos, nullptr);
    // An assertion, because the loop indexes twelve children.
    ASSERT_EQ(pPos->GetChildCount(), 12u);
    for (std::size_t k = 0; k < 12; ++k) {
      eng::Node* pPoint = pPos->GetChild(k);
      EXPECT_EQ(pPoint->GetName(), "pos_" + std::to_string(k));
      EXPECT_EQ(pPoint->GetChildCount(), 0u);
      // The points form three rows of four. Points 0, 4 and 8 start a row and have no neighbour on
      // the left to compare with.
      if (k % 4 != 0) {
        EXPECT_GT(pPoint->GetPosition().x, pPos->GetChild(k - 1)->GetPosition().x) << "left to right";
      }
      if (k >= 4) {
        // k - 4 is the same column one row nearer: point 5 is compared with point 1.
        EXPECT_GT(pPoint->GetPosition().z, pPos->GetChild(k - 4)->GetPosition().z) << "nearest row first";
      }
    }
    // Removed, with frames run afterwards, so that the next map does not share the world with this
    // one.
    m_oWorld.Destroy(pMap);
    Seconds(0.1f);
  }
}

TEST_F(ShippedTargetsTest, EveryTargetLoadsWithItsScoringPartsChunksAndBrokenCopy) {
  std::vector<std::string> oTargets = eng::FindResources("Prefabs/Target", {".json"}, "targets");
  int nKinds = 0;
  for (const std::string& oPath : oTargets) {
    SCOPED_TRACE(oPath);
    eng::LogCapture oLog;
    eng::Node* pTarget = Place(oPath, glm::vec3(0.0f, -2.0f, 10.0f));
    ASSERT_NE(pTarget, nullptr);
    Seconds(0.1f);
    for (const auto& stEntry : oLog.Entries())
      if (stEntry.type >= eng::LogType::Warning) ADD_FAILURE() << stEntry.message;
    // Broken copies only have to contain rigid bodies. They skip the scoring checks and do not
    // count as kinds.
    if (oPath.find("/Broken/") != std::string::npos) {
      EXPECT_FALSE(All<eng::Rigidbody>(pTarget).empty()) << "a broken copy is pieces";
      m_oWorld.Destroy(pTarget);
      continue;
    }
    ++nKinds;
    // The root node's name must equal the file name, with no subfolder in between.
    EXPECT_EQ(oPath, "Prefabs/Target/" + pTarget->GetName());
    std::vector<eng::Node*> oNodes;
    Walk(pTarget, oNodes);
    // Set by any of four features: a scoring part, a None_Target part with a collider, a
    // destruction or a Breakable. A target with none of them would not react to a shot.
    bool bUseful = false;
    for (eng::Node* pNode : oNodes) {
      if (pNode->CompareTag("Target")) {
        Target_Score* pScore = pNode->GetComponent<Target_Score>();
        ASSERT_NE(pScore, nullptr) << pNode->GetPath();
        EXPECT_GT(pScore->m_score, 0);
        EXPECT_NE(pNode->GetComponent<eng::Collider>(), nullptr) << pNode->GetPath();
        bUseful = true;
      }
      if (pNode->CompareTag("None_Target")) bUseful = bUseful || pNode->GetComponent<eng::Collider>() != nullptr;
    }
    for (destruction* pCrush : All<destruction>(pTarget)) {
      EXPECT_TRUE(pCrush->GetNode()->CompareTag("Pickup"));
      EXPECT_GT(pCrush->score, 0);
      ASSERT_FALSE(pCrush->Chunks.empty());
      for (const auto& oChunk : pCrush->Chunks) {
        // Asserted before the chunk is dereferenced in the next checks.
        ASSERT_TRUE(oChunk);
        EXPECT_FALSE(oChunk->IsActiveSelf()) << "hidden until it breaks";
        EXPECT_NE(oChunk->GetComponent<eng::Rigidbody>(), nullptr);
      }
      bUseful = true;
    }
    for (Breakable* pBreak : All<Breakable>(pTarget)) {
      // obj_destory holds a resource path as text, so a wrong name would show only when the target
      // breaks; loading it here finds that early.
      EXPECT_TRUE(CResManager::Inst().GetRes<STObjTemplate>(pBreak->obj_destory)) << pBreak->obj_destory;
      bUseful = true;
    }
    EXPECT_TRUE(bUseful) << "a target scores, breaks or takes a hole";
    m_oWorld.Destroy(pTarget);
    Seconds(0.1f);
  }
  EXPECT_GE(nKinds, 12);
}

// The first "Target" part a ray from (x, y, 0) along +z meets, or null.
Target_Score* First_Part(eng::PhysicsWorld& a_oPhysics, float a_fX, float a_fY) {
  auto oHits = a_oPhysics.RaycastAll(glm::vec3(a_fX, a_fY, 0.0f), glm::vec3(0, 0, 1), 100.0f);
  // The first part met is wanted, so the hits are put in order of distance before the walk.
  eng::SortByDistance(oHits);
  for (const auto& stHit : oHits) {
    if (stHit.node && stHit.node->CompareTag("Target")) return stHit.node->GetComponent<Target_Score>();
    // A solid collider without the tag blocks the ray, while triggers let it pass. The tag is
    // tested first, so a scoring part that is itself solid still counts.
    if (stHit.collider && !stHit.collider->IsTrigger()) return nullptr;
  }
  return nullptr;
}

TEST_F(ShippedTargetsTest, ScoringPartsGiveTheirPointsWhereTheRayMeetsThem) {
  // A big ring placed as stage play does (scale 2, its centre 2.4 above the ground).
  ASSERT_NE(Place("Prefabs/Target/obj_000", glm::vec3(0.0f, -2.0f, 10.0f)), nullptr);
  // Stands 6 units to the side, clear of the rays aimed at the ring, which reach x = 1.2 at most.
  ASSERT_NE(Place("Prefabs/Target/obj_002", glm::vec3(6.0f, -2.0f, 10.0f)), nullptr);
  Seconds(0.1f);
  struct Case {
    float x, y;
    int points;  // 0: no scoring part
    Target kind;
  };
  const float fCentre = -2.0f + 2.4f;
  // The ring cases step outwards and change direction to show that the zones are round: (0.15,
  // 0.1) is about 0.18 from the centre and gives 50, 0.3 gives 40, 0.5 gives 30, 0.7 gives 20, 0.9
  // gives 10, and 1.2 misses. The figure is hit in the head, in the body and just beside it.
  const Case kCases[] = {
      {0.0f, fCentre, 50, Target::Big_Target},         {0.15f, fCentre + 0.1f, 50, Target::Big_Target},
      {0.3f, fCentre, 40, Target::Big_Target},         {0.0f, fCentre - 0.5f, 30, Target::Big_Target},
      {0.7f, fCentre, 20, Target::Big_Target},         {0.0f, fCentre + 0.9f, 10, Target::Big_Target},
      {1.2f, fCentre, 0, Target::Big_Target},          {6.0f, -2.0f + 3.28f, 100, Target::Human_Head_Target},
      {6.0f, -2.0f + 2.3f, 50, Target::Human_Body_Target}, {6.8f, -2.0f + 2.3f, 0, Target::Big_Target},
  };
  for (const Case& stCase : kCases) {
    Target_Score* pPart = First_Part(*m_pPhysics, stCase.x, stCase.y);
    SCOPED_TRACE(std::to_string(stCase.x) + ", " + std::to_string(stCase.y));
    // For a miss the kind in the table is only a filler and is not compared.
    if (stCase.points == 0) {
      EXPECT_EQ(pPart, nullptr);
      continue;
    }
    ASSERT_NE(pPart, nullptr);
    EXPECT_EQ(pPart->m_score, stCase.points);
    EXPECT_EQ(pPart->_target, stCase.kind);
  }
}

TEST_F(ShippedTargetsTest, ARayThroughAShippedBottleCrushesItOnce) {
  eng::Node* pTarget = Place("Prefabs/Target/obj_006", glm::vec3(0.0f, -2.0f, 10.0f));
  ASSERT_NE(pTarget, nullptr);
  Seconds(0.1f);
  eng::Node* pBottle = pTarget->FindInSubtree("bottle");
  ASSERT_NE(pBottle, nullptr);
  // Taken from the bottle's own space, so the aim follows its place and scale in the template.
  // Only x and y are used; the ray starts at z = 0.
  const glm::vec3 stAim = pBottle->TransformPoint(glm::vec3(0.0f, 0.2f, 0.0f));
  // As the sniper's shot does: every hit that carries a destruction is crushed.
  auto oHits = m_pPhysics->RaycastAll(glm::vec3(stAim.x, stAim.y, 0.0f), glm::vec3(0, 0, 1), 100.0f);
  int nBottleHits = 0;
  for (const auto& stHit : oHits) {
    // Both hits lead to the same destruction, so Crushing is called twice on one bottle.
    if (destruction* pCrush = stHit.node ? stHit.node->GetComponent<destruction>() : nullptr) {
      ++nBottleHits;
      pCrush->Crushing();
    }
  }
  EXPECT_EQ(nBottleHits, 2) << "its solid collider and its trigger";
  // One bottle's points. If the second call counted too, the score would be 10.
  EXPECT_EQ(m_pPlay->Add_Score, 5);
  // The same ray is cast again and must meet fewer colliders than the list taken before the crush.
  EXPECT_TRUE(m_pPhysics->RaycastAll(glm::vec3(stAim.x, stAim.y, 0.0f), glm::vec3(0, 0, 1), 100.0f).size() <
              oHits.size())
      << "a broken bottle stops no more shots";
}

}  // namespace

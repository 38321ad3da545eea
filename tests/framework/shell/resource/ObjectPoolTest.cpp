/*
 * Checks a pool that hands out copies of a template node and takes them back for reuse. Spawn
 * prefers an idle copy and makes a new one when there is none, then names, places and activates it
 * under the given parent. Despawn switches the copy off and returns it to the idle ones, or
 * destroys it when asked to. Handler components on the copies hear of spawns, and callbacks in the
 * pool's own list hear of despawns.
 */
#include "framework/shell/resource/ObjectPool.h"

#include <gtest/gtest.h>

#include "framework/FrameworkTestSupport.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {

// Counts its wake-ups and the spawns it hears of.
class SpawnCounter : public eng::Component, public CObjectSpawnHandler {
 public:
  int m_nEnables = 0;
  int m_nSpawnsHeard = 0;
  void OnObjectSpawn(eng::Node*, ObjectPool&) override { ++m_nSpawnsHeard; }

 protected:
  // Runs when the node becomes active, so a copy that waited in the pool and was spawned once
  // shows 1.
  void OnEnable() override { ++m_nEnables; }
};

class ObjectPoolTest : public fw_test::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    eng::ComponentRegistry::Register<SpawnCounter>("SpawnCounter");
    m_pTemplate = m_oWorld.CreateNode("Bullet");
    m_pTemplate->AddComponent<SpawnCounter>();
    // The template is only a pattern to copy from, so it is switched off and takes no part in the
    // world itself.
    m_pTemplate->SetActive(false);
    m_pParent = m_oWorld.CreateNode("Objs");
  }
  eng::World m_oWorld;
  eng::Node* m_pTemplate = nullptr;
  eng::Node* m_pParent = nullptr;
};

TEST_F(ObjectPoolTest, AnEmptyPoolMakesACopyAndADespawnedCopyIsTheNextSpawned) {
  // A size of 0 leaves nothing idle, so the first Spawn has to make a copy.
  ObjectPool oPool(m_pTemplate, m_pParent, 0);
  eng::Node* pFirst = oPool.Spawn("Shot", {1, 2, 3});
  ASSERT_NE(pFirst, nullptr);
  EXPECT_EQ(pFirst->GetName(), "Shot");
  EXPECT_EQ(pFirst->GetParent(), m_pParent);
  EXPECT_TRUE(pFirst->IsActiveSelf());
  EXPECT_EQ(pFirst->GetPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(oPool.Count(), 1);

  EXPECT_TRUE(oPool.Despawn(pFirst));
  EXPECT_FALSE(pFirst->IsActiveSelf());
  // The second Despawn is refused, so the copy cannot enter the idle list twice and be handed to
  // two users.
  EXPECT_FALSE(oPool.Despawn(pFirst));  // no longer active
  EXPECT_EQ(oPool.CountInactive(), 1);
  // The same pointer comes back and the total stays 1, so the copy was reused and no second one
  // made.
  EXPECT_EQ(oPool.Spawn("Again"), pFirst);
  EXPECT_EQ(oPool.CountAll(), 1);
}

TEST_F(ObjectPoolTest, SpawnHandlersOnTheTemplateRootAndDespawnHandlersAreCalled) {
  ObjectPool oPool(m_pTemplate, m_pParent, 2);
  int nDespawns = 0;
  // The callback is given the pool it fired from, so one handler can serve several pools.
  oPool.OnObjectDeSpawn.push_back([&](eng::Node*, ObjectPool& a_oPool) {
    EXPECT_EQ(&a_oPool, &oPool);
    ++nDespawns;
  });
  eng::Node* pNode = oPool.Spawn("A");
  auto* pCounter = pNode->GetComponent<SpawnCounter>();
  ASSERT_NE(pCounter, nullptr);
  // Every copy's handler hears each spawn; this one heard its own.
  EXPECT_EQ(pCounter->m_nSpawnsHeard, 1);
  EXPECT_EQ(pCounter->m_nEnables, 1);
  oPool.Despawn(pNode);
  EXPECT_EQ(nDespawns, 1);
}

TEST_F(ObjectPoolTest, DestroyedCopiesAreSkippedAndDestroyFlagFreesTheCopy) {
  ObjectPool oPool(m_pTemplate, m_pParent, 2);
  // A handle is kept because the node is about to be destroyed and its identity is still compared
  // afterwards.
  eng::Handle<eng::Node> oIdle = oPool.DespawnedElements().front();
  m_oWorld.DestroyImmediate(oIdle.Get());
  eng::Node* pNode = oPool.Spawn("A");
  ASSERT_NE(pNode, nullptr);
  // Spawn has to pass over the dead entry at the front and give the other prepared copy.
  EXPECT_NE(eng::Handle<eng::Node>(pNode), oIdle);
  eng::Handle<eng::Node> oSpawned(pNode);
  EXPECT_TRUE(oPool.Despawn(pNode, true));
  // Destruction takes effect during a world step, so the handle is checked only after one.
  m_oWorld.Step(0.02f);
  EXPECT_FALSE(oSpawned);
  // Of two prepared copies one was destroyed while idle and one on despawn, which leaves 2 - 1 - 1
  // = 0.
  EXPECT_EQ(oPool.CountAll(), 0);
}

TEST_F(ObjectPoolTest, ANullTemplateLogsAndSpawnsNothing) {
  std::vector<std::string> oErrors;
  // The listener has to be in place before the pool is built, because the constructor is what logs
  // the error.
  int nSub = eng::SubscribeLog([&](eng::LogType a_eType, const std::string& a_oMsg, const std::string&) {
    if (a_eType == eng::LogType::Error) oErrors.emplace_back(a_oMsg);
  });
  ObjectPool oPool(static_cast<eng::Node*>(nullptr), m_pParent, 3);
  eng::UnsubscribeLog(nSub);
  // Three copies were asked for, but the missing template is reported once and not once per copy.
  ASSERT_EQ(oErrors.size(), 1u);
  EXPECT_EQ(oErrors[0], ObjectPool::NULL_PREFAB_MSG);
  EXPECT_EQ(oPool.Spawn("A"), nullptr);
}

}  // namespace

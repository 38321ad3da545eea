/*
 * Exercises the node world: component lifecycle, deferred destruction, transforms, searches,
 * copying, scene loading and messages. Most tests build a few nodes, advance time with World::Step
 * and then compare results. Where order matters, a probe component writes its hooks to one journal
 * shared by the nodes, which is cleared once the setup calls are of no more interest. The fixture
 * connects that journal before each test and disconnects it before the world is destroyed.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/core/World.h"

namespace eng {
namespace {

// Records lifecycle calls into a shared journal.
std::vector<std::string>* g_journal = nullptr;

class Probe : public Component {
 public:
  std::string label = "probe";
  Handle<Node> other;
  // The label is a plain field and the other node a reference. The copy test expects the first to
  // be copied as it is and the second to be remapped when it points inside the copied tree.
  void VisitFields(FieldVisitor& v) override {
    Component::VisitFields(v);
    v.Field("label", label);
    v.Ref("other", other);
  }

 protected:
  // The null check matters after TearDown: the world is a fixture member and is destroyed later,
  // when its remaining probes may still run their hooks.
  void Log(const char* what) {
    if (g_journal) g_journal->push_back(label + ":" + what);
  }
  void Awake() override { Log("awake"); }
  void OnEnable() override { Log("enable"); }
  void Start() override { Log("start"); }
  void Update() override { Log("update"); }
  void LateUpdate() override { Log("late"); }
  void OnDisable() override { Log("disable"); }
  void OnDestroy() override { Log("destroy"); }
};

class NodesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_journal = &journal;
    ComponentRegistry::Register<Probe>("Probe");
  }
  void TearDown() override { g_journal = nullptr; }
  std::vector<std::string> journal;
  World world;
};

bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  return glm::all(glm::epsilonEqual(a, b, eps));
}

TEST_F(NodesTest, LifecycleRunsInOrderAcrossFrames) {
  Node* n = world.CreateNode("n");
  auto* p = n->AddComponent<Probe>();
  // On an active node, awake and enable run inside AddComponent, while start waits for the first
  // Step.
  EXPECT_EQ(journal, (std::vector<std::string>{"probe:awake", "probe:enable"}));
  world.Step(0.1f);
  world.Step(0.1f);
  EXPECT_EQ(journal, (std::vector<std::string>{"probe:awake", "probe:enable", "probe:start", "probe:update", "probe:late",
                                               "probe:update", "probe:late"}));
  journal.clear();
  p->SetEnabled(false);
  world.Step(0.1f);
  p->SetEnabled(true);
  // The step taken while disabled adds nothing, and enabling again does not repeat awake.
  EXPECT_EQ(journal, (std::vector<std::string>{"probe:disable", "probe:enable"}));
}

TEST_F(NodesTest, InactiveNodeDefersAwakeUntilActivated) {
  Node* parent = world.CreateNode("parent");
  parent->SetActive(false);
  Node* child = parent->CreateChild("child");
  child->AddComponent<Probe>();
  world.Step(0.1f);
  EXPECT_TRUE(journal.empty());
  // The child's own active flag was never changed; the inactive parent alone holds its hooks back.
  EXPECT_FALSE(child->IsActiveInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"probe:awake", "probe:enable"}));
}

TEST_F(NodesTest, DestructionIsDeferredToEndOfFrameInRequestOrder) {
  Node* a = world.CreateNode("a");
  Node* b = world.CreateNode("b");
  Node* a1 = a->CreateChild("a1");
  // Labels are set after AddComponent, so awake and enable were logged as "probe". That does no
  // harm, because the journal is cleared before the order is checked.
  for (auto [node, name] : {std::pair{a, "a"}, {a1, "a1"}, {b, "b"}}) node->AddComponent<Probe>()->label = name;
  world.Step(0.1f);
  journal.clear();
  Handle<Node> ha(a), ha1(a1), hb(b);
  // b goes first although it was created after a, so the expected order can only come from the
  // requests.
  world.Destroy(b);
  world.Destroy(a);
  EXPECT_TRUE(ha && hb && ha1) << "still alive until the end of the frame";
  EXPECT_TRUE(a->IsDestroyRequested() && a1->IsDestroyRequested());
  world.Step(0.1f);
  EXPECT_FALSE(ha);
  EXPECT_FALSE(ha1);
  EXPECT_FALSE(hb);
  // Updates still ran this frame; then b's hooks, then a's subtree (a before a1).
  std::vector<std::string> tail(journal.end() - 6, journal.end());
  // Within one subtree every disable comes before the first destroy, and a parent comes before its
  // child in both passes.
  EXPECT_EQ(tail, (std::vector<std::string>{"b:disable", "b:destroy", "a:disable", "a1:disable", "a:destroy", "a1:destroy"}));
}

TEST_F(NodesTest, DelayedDestructionWaitsGameTime) {
  Node* n = world.CreateNode("n");
  Handle<Node> h(n);
  world.Destroy(n, 0.25f);
  // Two steps reach 0.2, short of the 0.25 delay; the third reaches 0.3 and the node dies at the
  // end of it.
  world.Step(0.1f);
  world.Step(0.1f);
  EXPECT_TRUE(h);
  world.Step(0.1f);
  EXPECT_FALSE(h);
}

TEST_F(NodesTest, HookThatDestroysDuringUpdateIsSafe) {
  struct Killer : Component {
    Handle<Node> victim;
    // Removes another node and its own, and adds a third, while the world is in the middle of
    // updating its components. The victim handle empties once that node dies, so the body cannot
    // run again for it.
    void Update() override {
      if (auto* w = World::Current(); w && victim) {
        w->Destroy(victim.Get());
        w->Destroy(GetNode());
        w->CreateNode("spawned")->AddComponent<Probe>();
      }
    }
  };
  Node* victim = world.CreateNode("victim");
  victim->AddComponent<Probe>();
  Node* k = world.CreateNode("killer");
  k->AddComponent<Killer>()->victim = victim;
  world.Step(0.1f);
  world.Step(0.1f);
  EXPECT_EQ(world.FindNode("victim"), nullptr);
  EXPECT_EQ(world.FindNode("killer"), nullptr);
  EXPECT_NE(world.FindNode("spawned"), nullptr);
}

TEST_F(NodesTest, EulerAnglesReadInZeroTo360Form) {
  Node* n = world.CreateNode("n");
  n->SetLocalEulerAngles({-25, 0, 0});
  // Negative angles gain a full turn, -25 + 360 = 335, and 370 below loses one to give 10.
  EXPECT_NEAR(n->GetLocalEulerAngles().x, 335.0f, 1e-3f);
  n->SetLocalEulerAngles({10, 370, -90});
  EXPECT_TRUE(Near(n->GetLocalEulerAngles(), {10, 10, 270}, 1e-3f));
  // Yaw of 90 turns forward (+Z) to +X.
  n->SetLocalEulerAngles({0, 90, 0});
  EXPECT_TRUE(Near(n->Forward(), {1, 0, 0}));
}

TEST_F(NodesTest, WorldTransformAndReparenting) {
  Node* parent = world.CreateNode("parent");
  parent->SetLocalPosition({10, 0, 0});
  parent->SetLocalEulerAngles({0, 90, 0});
  parent->SetLocalScale({2, 2, 2});
  Node* child = parent->CreateChild("child");
  child->SetLocalPosition({0, 0, 1});
  // Scale comes first, then rotation, then translation: (0,0,1) becomes (0,0,2), the yaw of 90
  // turns it to (2,0,0), and adding (10,0,0) gives (12,0,0).
  EXPECT_TRUE(Near(child->GetPosition(), {12, 0, 0}));
  EXPECT_TRUE(Near(parent->InverseTransformPoint(child->GetPosition()), {0, 0, 1}));

  Node* other = world.CreateNode("other");
  other->SetLocalPosition({0, 5, 0});
  // With true the world transform is kept and the local one is recomputed: (12,0,0) less the new
  // parent's (0,5,0) is (12,-5,0). The old parent's scale and yaw move into the child's own
  // values.
  child->SetParent(other, true);
  EXPECT_TRUE(Near(child->GetPosition(), {12, 0, 0}));
  EXPECT_TRUE(Near(child->GetLocalPosition(), {12, -5, 0}));
  EXPECT_TRUE(Near(child->GetLossyScale(), {2, 2, 2})) << "world scale kept";
  EXPECT_NEAR(child->GetEulerAngles().y, 90.0f, 1e-3f);

  // With false the local values stay as they are, so the child moves in the world.
  child->SetParent(parent, false);
  EXPECT_TRUE(Near(child->GetLocalPosition(), {12, -5, 0}));
  EXPECT_EQ(parent->GetChild(0), child);

  // A node cannot move under its own descendant.
  parent->SetParent(child);
  EXPECT_EQ(parent->GetParent(), nullptr);
}

TEST_F(NodesTest, ComponentLookupSearchesDepthFirst) {
  Node* root = world.CreateNode("root");
  Node* a = root->CreateChild("a");
  Node* a1 = a->CreateChild("a1");
  Node* b = root->CreateChild("b");
  auto* p1 = a1->AddComponent<Probe>();
  auto* p2 = b->AddComponent<Probe>();
  // a1 lies deeper than b but is found first, because a's whole subtree is searched before b.
  EXPECT_EQ(root->GetComponentInChildren<Probe>(), p1);
  EXPECT_EQ(root->GetComponentsInChildren<Probe>(), (std::vector<Probe*>{p1, p2}));
  // The upward search starts at the node itself, not at its parent.
  EXPECT_EQ(a1->GetComponentInParent<Probe>(), p1);
  a->SetActive(false);
  // Switching a off also hides a1 below it from the default search; passing true includes inactive
  // nodes.
  EXPECT_EQ(root->GetComponentInChildren<Probe>(), p2);
  EXPECT_EQ(root->GetComponentInChildren<Probe>(true), p1);
  EXPECT_EQ(root->Find("a/a1"), a1);
}

TEST_F(NodesTest, SceneSearchIsPreOrderWithTopLevelNodes) {
  Node* first = world.CreateNode("first");
  first->CreateChild("target")->SetTag("deep");
  Node* top = world.CreateNode("target");
  // The subtree of "first" is walked before the next top-level node, so the nested "target" wins.
  // The tag tells the two apart.
  EXPECT_EQ(world.GetActiveScene()->FindNode("target")->GetTag(), "deep");
  EXPECT_EQ(world.GetActiveScene()->FindNode("first"), first);
  (void)top;
}

TEST_F(NodesTest, LiveNodeCopiesRemapInTreeReferences) {
  Node* root = world.CreateNode("root");
  Node* leaf = root->CreateChild("leaf");
  Node* outside = world.CreateNode("outside");
  auto* inner = root->AddComponent<Probe>();
  inner->other = leaf;
  auto* ext = leaf->AddComponent<Probe>();
  ext->other = outside;
  ext->label = "ext";
  Node* copy = world.Instantiate(*root);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, root);
  auto* ci = copy->GetComponent<Probe>();
  // The copied handle must lead to the copy's own leaf, not to the original one.
  EXPECT_EQ(ci->other.Get(), copy->Find("leaf"));
  auto* ce = copy->Find("leaf")->GetComponent<Probe>();
  EXPECT_EQ(ce->other.Get(), outside) << "references outside the copied tree stay";
  EXPECT_EQ(ce->label, "ext");
}

TEST_F(NodesTest, KeptNodesSurviveSingleSceneLoads) {
  world.RegisterSceneBuilder("Next", [](World& w, Scene&) { w.CreateNode("fresh"); });
  Node* kept = world.CreateNode("kept");
  kept->SetDontDestroyOnLoad();
  // A handle is used because the load destroys this node, and a raw pointer to it would dangle.
  Handle<Node> gone(world.CreateNode("gone"));
  ASSERT_TRUE(world.LoadScene("Next"));
  EXPECT_FALSE(gone);
  // The same pointer shows that the node was carried over, not rebuilt.
  EXPECT_EQ(world.FindNode("kept"), kept);
  EXPECT_EQ(world.GetActiveScene()->GetName(), "Next");
  EXPECT_NE(world.FindNode("fresh"), nullptr);
}

TEST_F(NodesTest, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
  world.RegisterSceneBuilder("Held", [](World& w, Scene&) { w.CreateNode("held-root"); });
  auto op = world.LoadSceneAsync("Held", LoadSceneMode::Additive);
  // Cleared before the first Step, so the load has no chance to finish during the ten steps that
  // follow.
  op->allowSceneActivation = false;
  for (int i = 0; i < 10; ++i) world.Step(0.02f);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(world.GetSceneByName("Held"), nullptr);
  bool completed = false;
  op->completed.push_back([&](AsyncOperation&) { completed = true; });
  op->allowSceneActivation = true;
  world.Step(0.02f);
  EXPECT_TRUE(op->isDone && completed);
  EXPECT_EQ(world.SceneCount(), 2);
  EXPECT_EQ(world.GetActiveScene()->GetName(), "Untitled") << "additive loads keep the active scene";
  auto unload = world.UnloadSceneAsync("Held");
  world.Step(0.02f);
  EXPECT_TRUE(unload->isDone);
  EXPECT_EQ(world.SceneCount(), 1);
}

TEST_F(NodesTest, BroadcastReachesEveryComponentThatHandlesIt) {
  struct Listener : Component {
    int heard = 0;
    // The count rises only when the name matches, since && stops early otherwise. The incremented
    // count is nonzero, so a match returns true.
    bool OnMessage(std::string_view m) override { return m == "Ping" && ++heard; }
  };
  auto* a = world.CreateNode("a")->AddComponent<Listener>();
  Node* b = world.CreateNode("b");
  b->SetActive(false);
  auto* c = b->CreateChild("c")->AddComponent<Listener>();
  world.CreateNode("d")->AddComponent<Probe>();
  // The two are a's listener and c's, which is reached although its parent is inactive. The probe
  // on d does not handle the message and is not counted.
  EXPECT_EQ(world.BroadcastMessage("Ping"), 2);
  EXPECT_EQ(a->heard + c->heard, 2);
}

}  // namespace
}  // namespace eng

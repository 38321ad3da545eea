/*
 * Checks which contact events the physics step raises, what they carry and in what order handlers
 * get them. Each test places nodes so that they meet at a known time, attaches recorders, runs
 * frames and compares the logs with hand-worked expectations. The later tests install hooks that
 * change the world from inside a handler, and check what the remaining receivers still get. Tests
 * that loop over cases reuse node names and positions, so they clear their nodes before the next
 * case.
 */
#include <algorithm>

#include <glm/gtc/epsilon.hpp>

#include "platform/physics/PhysicsFixture.h"

namespace eng::testing {
namespace {

bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) { return glm::all(glm::epsilonEqual(a, b, eps)); }

// The label falls back to the node's name. Two recorders on one node that share a journal need
// labels of their own, or their entries look the same.
Recorder* Record(Node* n, std::vector<std::string>* journal = nullptr, std::string label = "") {
  auto* r = n->AddComponent<Recorder>();
  r->journal = journal;
  r->label = label.empty() ? n->GetName() : label;
  return r;
}

using ContactTest = PhysicsTest;

TEST_F(ContactTest, FastSmallBodyHitsAThinPlateWithoutTunnelling) {
  physics.SetGravity({0, 0, 0});
  struct Case {
    const char* name;
    bool sphere;
  };
  for (const Case& c : {Case{"sphere", true}, Case{"cube", false}}) {
    // A 0.1-unit bullet at 50 units/s covers 1 unit a step; the plate is 0.05 thick.
    Node* plate = MakeBox("plate", {0, 0, 5.3f}, {2, 2, 0.05f});
    plate->SetTag("Plate");
    Node* bullet = c.sphere ? MakeSphere("bullet", {0, 0, 0}, 0.05f, Body::Dynamic)
                            : MakeBox("bullet", {0, 0, 0}, {0.1f, 0.1f, 0.1f}, Body::Dynamic);
    bullet->SetTag("Bullet");
    // Stepwise the centre would go from z = 5 to z = 6, while the plate spans 5.275 to 5.325. The
    // bullet overlaps it at neither position, so only a check along the path between steps can
    // find the hit.
    bullet->GetComponent<Rigidbody>()->SetVelocity({0, 0, 50});
    Recorder* onBullet = Record(bullet);
    Recorder* onPlate = Record(plate);
    Frames(20);

    EXPECT_EQ(onBullet->Count("enter:plate"), 1) << c.name;
    EXPECT_LT(bullet->GetPosition().z, 5.3f) << c.name;  // still in front of the plate
    ASSERT_FALSE(onBullet->collisions.empty()) << c.name;
    const Collision& hit = onBullet->collisions.front();
    EXPECT_NEAR(glm::length(hit.relativeVelocity), 50.0f, 2.5f) << c.name;
    // The velocity is the other side's minus the receiver's own: 0 - 50 = -50 for the bullet, and
    // +50 for the plate below.
    EXPECT_LT(hit.relativeVelocity.z, -47.5f) << c.name;  // the plate comes at the bullet
    EXPECT_EQ(hit.tag, "Plate");
    EXPECT_EQ(hit.collider.Get(), plate->GetComponent<Collider>());
    // The plate has a collider but no Rigidbody, so there is none to report.
    EXPECT_TRUE(hit.rigidbody.IsEmpty());
    ASSERT_FALSE(hit.contacts.empty()) << c.name;
    // Normals point from the other collider towards the receiver. The bullet is on the low z side,
    // so it sees -z and the plate sees +z.
    EXPECT_TRUE(Near(hit.contacts[0].normal, {0, 0, -1}, 1e-2f)) << c.name;
    EXPECT_EQ(hit.contacts[0].thisCollider.Get(), bullet->GetComponent<Collider>());

    ASSERT_EQ(onPlate->Count("enter:bullet"), 1) << c.name;
    const Collision& seen = onPlate->collisions.front();
    EXPECT_GT(seen.relativeVelocity.z, 47.5f) << c.name;
    EXPECT_EQ(seen.tag, "Bullet");
    EXPECT_EQ(seen.rigidbody.Get(), bullet->GetComponent<Rigidbody>());
    EXPECT_TRUE(Near(seen.contacts[0].normal, {0, 0, 1}, 1e-2f)) << c.name;
    world.DestroyImmediate(plate);
    world.DestroyImmediate(bullet);
  }
}

TEST_F(ContactTest, LayersTurnedApartNeitherTouchNorReport) {
  // Layer 10 (a bullet) passes through layer 9 (debris); debris still lands on
  // the floor (layer 0), and a plate on layer 0 still stops the bullet.
  physics.SetLayerCollision(10, 9, false);
  // Asked in the opposite order to the call above, since the setting belongs to the pair and not
  // to a direction.
  EXPECT_FALSE(physics.LayersCollide(9, 10));
  EXPECT_TRUE(physics.LayersCollide(9, 0));
  MakeFloor();
  // The bullet is level with the debris at z = 2 after two steps, when the debris has fallen only
  // about 0.01. Their shapes would therefore meet if the layers did collide.
  Node* debris = MakeBox("debris", {0, 1, 2}, {0.6f, 0.1f, 0.6f}, Body::Dynamic);
  debris->SetLayer(9);
  MakeBox("plate", {0, 1, 6}, {2, 2, 0.05f});
  Node* bullet = MakeSphere("bullet", {0, 1, 0}, 0.05f, Body::Dynamic);
  bullet->SetLayer(10);
  // Without gravity the bullet flies level to the plate; the debris keeps its gravity so that it
  // can land.
  bullet->GetComponent<Rigidbody>()->SetUseGravity(false);
  bullet->GetComponent<Rigidbody>()->SetVelocity({0, 0, 50});
  Recorder* onBullet = Record(bullet);
  Frames(10);
  EXPECT_EQ(onBullet->Count("enter:debris"), 0);
  EXPECT_EQ(onBullet->Count("enter:plate"), 1);
  EXPECT_GT(bullet->GetPosition().z, 2.0f);
  Frames(50);
  EXPECT_NEAR(debris->GetPosition().y, 0.05f, 0.03f);  // lying on the floor
}

TEST_F(ContactTest, TriggerRaisesEnterOnceStayWhileOverlappingAndExitOnce) {
  physics.SetGravity({0, 0, 0});
  Node* zone = MakeBox("zone", {0, 0, 5}, {1, 1, 1});
  zone->GetComponent<BoxCollider>()->SetTrigger(true);
  Node* ball = MakeSphere("ball", {0, 0, 3}, 0.25f, Body::Dynamic);
  // The zone spans z 4.5 to 5.5 and the ball's radius is 0.25, so they overlap while the centre
  // goes from 4.25 to 5.75. That is 1.5 units at 5 units/s, or about 15 steps, which leaves room
  // for the 10 stays asked for below.
  ball->GetComponent<Rigidbody>()->SetVelocity({0, 0, 5});
  std::vector<std::string> journal;
  Record(zone, &journal);
  Record(ball, &journal);
  Frames(60);  // passes through in about 0.3 s

  auto count = [&](const std::string& e) { return static_cast<int>(std::count(journal.begin(), journal.end(), e)); };
  EXPECT_EQ(count("zone/trigger-enter:ball"), 1);
  EXPECT_EQ(count("ball/trigger-enter:zone"), 1);
  EXPECT_GE(count("zone/trigger-stay:ball"), 10);
  EXPECT_EQ(count("zone/trigger-stay:ball"), count("ball/trigger-stay:zone"));
  EXPECT_EQ(count("zone/trigger-exit:ball"), 1);
  EXPECT_EQ(count("ball/trigger-exit:zone"), 1);
  ASSERT_GE(journal.size(), 4u);
  // Sorted because the test fixes which two events open and close the journal, but not which of
  // the two nodes hears first.
  std::vector<std::string> firstTwo(journal.begin(), journal.begin() + 2), lastTwo(journal.end() - 2, journal.end());
  std::sort(firstTwo.begin(), firstTwo.end());
  std::sort(lastTwo.begin(), lastTwo.end());
  EXPECT_EQ(firstTwo, (std::vector<std::string>{"ball/trigger-enter:zone", "zone/trigger-enter:ball"}));
  EXPECT_EQ(lastTwo, (std::vector<std::string>{"ball/trigger-exit:zone", "zone/trigger-exit:ball"}));
  // Trigger entries read "/trigger-enter", so "/enter" matches collision entries alone.
  for (auto& e : journal) EXPECT_EQ(e.find("/enter"), std::string::npos) << e;  // no collision events
  EXPECT_TRUE(Near(ball->GetComponent<Rigidbody>()->GetVelocity(), {0, 0, 5}));  // passed through
}

TEST_F(ContactTest, WhichPairsRaiseEvents) {
  physics.SetGravity({0, 0, 0});
  // BodyTrigger is a dynamic body whose own collider is a trigger; StaticTrigger has no Rigidbody.
  enum class Kind { Static, StaticTrigger, Dynamic, Kinematic, BodyTrigger };
  auto make = [&](const std::string& name, Kind k, float x) {
    Node* n = MakeBox(name, {x, 0, 0}, {1, 1, 1},
                      k == Kind::Dynamic || k == Kind::BodyTrigger ? Body::Dynamic
                      : k == Kind::Kinematic                       ? Body::Kinematic
                                                                   : Body::Static);
    if (k == Kind::StaticTrigger || k == Kind::BodyTrigger) n->GetComponent<BoxCollider>()->SetTrigger(true);
    return n;
  };
  struct Case {
    Kind a, b;
    const char* expected;  // a's first event, "" for none
  };
  // The rule behind the table: a collision event needs a dynamic body on at least one side, while
  // a trigger event needs a Rigidbody of some kind, kinematic included, on at least one side.
  const Case cases[] = {
      {Kind::Dynamic, Kind::Static, "enter:b"},
      {Kind::Dynamic, Kind::Dynamic, "enter:b"},
      {Kind::Kinematic, Kind::Dynamic, "enter:b"},
      {Kind::Kinematic, Kind::Static, ""},
      {Kind::Kinematic, Kind::Kinematic, ""},
      {Kind::Static, Kind::StaticTrigger, ""},
      {Kind::Kinematic, Kind::StaticTrigger, "trigger-enter:b"},
      {Kind::Dynamic, Kind::StaticTrigger, "trigger-enter:b"},
      {Kind::BodyTrigger, Kind::Static, "trigger-enter:b"},
  };
  int i = 0;
  for (const Case& c : cases) {
    Node* a = make("a", c.a, 0.0f);
    Node* b = make("b", c.b, 0.9f);  // overlapping by 0.1
    Recorder* ra = Record(a);
    Record(b);
    Frames(2);
    std::string first = ra->log.empty() ? "" : ra->log.front();
    EXPECT_EQ(first, c.expected) << "case " << i;
    // Removed at once, because the next pair is made at the same two places and would otherwise
    // touch these.
    world.DestroyImmediate(a);
    world.DestroyImmediate(b);
    ++i;
  }
}

TEST_F(ContactTest, StayAndExitWithContactNormalsAndImpactSpeed) {
  MakeFloor();
  Node* ball = MakeSphere("ball", {0, 1.25f, 0}, 0.25f, Body::Dynamic);  // 1 unit above the floor
  Recorder* onBall = Record(ball);
  Recorder* onFloor = Record(world.FindNode("floor"));
  // The fall takes about 0.45 s, or 23 steps, so the rest of the 100 steps is left for stays.
  Frames(100);
  ASSERT_GE(onBall->collisions.size(), 2u);
  EXPECT_EQ(onBall->Count("enter:floor"), 1);
  EXPECT_GT(onBall->Count("stay:floor"), 10);
  // No exit also means that the ball does not bounce clear of the floor after landing.
  EXPECT_EQ(onBall->Count("exit:floor"), 0);
  // Falling 1 unit gives about sqrt(2 g) = 4.4 units/s at impact.
  EXPECT_NEAR(glm::length(onBall->collisions.front().relativeVelocity), 4.43f, 0.25f);
  // Enters and stays share this list, so its last item is the latest stay.
  const Collision& resting = onBall->collisions.back();
  ASSERT_FALSE(resting.contacts.empty());
  EXPECT_TRUE(Near(resting.contacts[0].normal, {0, 1, 0}, 1e-3f));
  EXPECT_TRUE(Near(resting.contacts[0].point, {0, 0, 0}, 1e-2f));
  EXPECT_LT(std::abs(resting.contacts[0].separation), 0.02f);
  EXPECT_TRUE(Near(onFloor->collisions.back().contacts[0].normal, {0, -1, 0}, 1e-3f));
  EXPECT_EQ(onFloor->collisions.back().rigidbody.Get(), ball->GetComponent<Rigidbody>());

  // Asleep, the ball sends no stays (and no exit); woken, it does again.
  Frames(150);
  ASSERT_TRUE(ball->GetComponent<Rigidbody>()->IsSleeping());
  std::size_t before = onBall->log.size();
  Frames(20);
  // Compares the whole log's length, so an event of whatever kind would show.
  EXPECT_EQ(onBall->log.size(), before);
  ball->GetComponent<Rigidbody>()->WakeUp();
  Frames(1);
  EXPECT_EQ(onBall->log.back(), "stay:floor");

  ball->SetPosition({0, 3, 0});  // lifted away by code
  Frames(1);
  EXPECT_EQ(onBall->Count("exit:floor"), 1);
  EXPECT_EQ(onFloor->Count("exit:ball"), 1);
  EXPECT_EQ(onBall->log.back(), "exit:floor");

  // Pairs of a collider that goes away end without exit events.
  Frames(60);
  // From y = 3 the ball falls 2.75 units in about 0.75 s, or 38 steps, so it is touching again
  // before the floor's collider goes away.
  ASSERT_EQ(onBall->log.back(), "stay:floor");
  world.FindNode("floor")->GetComponent<Collider>()->SetEnabled(false);
  Frames(2);
  // Still the one exit from the lift above; disabling the collider added none.
  EXPECT_EQ(onBall->Count("exit:floor"), 1);
}

TEST_F(ContactTest, HandlersMayDestroyNodesAndNothingReachesThemAfterwards) {
  physics.SetGravity({0, 0, 0});
  stepsPerFrame = 3;  // the destroyed node stays in the tree until the frame ends
  enum class Action { DestroySelf, DestroyOther, DestroyOtherNow, DeactivateSelf, DisableNextHandler };
  for (Action action : {Action::DestroySelf, Action::DestroyOther, Action::DestroyOtherNow, Action::DeactivateSelf,
                        Action::DisableNextHandler}) {
    std::vector<std::string> journal;
    // The plate is made first, so its handlers run first for their pair.
    Node* plate = MakeBox("plate", {0, 0, 1}, {2, 2, 0.2f});
    Node* bullet = MakeSphere("bullet", {0, 0, 0}, 0.1f, Body::Dynamic);
    // One step moves the bullet 0.8, which brings its front to z = 0.9, the near face of the
    // plate.
    bullet->GetComponent<Rigidbody>()->SetVelocity({0, 0, 40});
    Recorder* first = Record(plate, &journal, "plate1");
    Recorder* second = Record(plate, &journal, "plate2");
    Record(bullet, &journal, "bullet");
    // The hook refers to locals of this loop pass, so it must not run after the pass ends.
    first->onCollisionEnter = [&, action](Recorder& self, const Collision& c) {
      switch (action) {
        case Action::DestroySelf: world.Destroy(self.GetNode()); break;
        // Destroy leaves the node in place until the frame ends, whereas DestroyImmediate below
        // removes it while the pair's events are still being handed out. The expected lists differ
        // for that reason.
        case Action::DestroyOther: world.Destroy(c.node.Get()); break;
        case Action::DestroyOtherNow: world.DestroyImmediate(c.node.Get()); break;
        case Action::DeactivateSelf: self.GetNode()->SetActive(false); break;
        case Action::DisableNextHandler: second->SetEnabled(false); break;
      }
    };
    Frames(3);

    // The first step's events; the destroyed, deactivated or disabled receivers get
    // nothing after the handler ran.
    std::vector<std::string> expected;
    switch (action) {
      case Action::DestroySelf:
      case Action::DeactivateSelf:
      // All three silence plate2, either through its node or directly, but the bullet is untouched
      // and still hears of the hit.
      case Action::DisableNextHandler: expected = {"plate1/enter:bullet", "bullet/enter:plate"}; break;
      // The bullet is already marked as destroyed and hears nothing, yet plate2 is still told
      // about it.
      case Action::DestroyOther: expected = {"plate1/enter:bullet", "plate2/enter:bullet"}; break;
      // The bullet no longer exists, so plate2 is not told about it either.
      case Action::DestroyOtherNow: expected = {"plate1/enter:bullet"}; break;
    }
    const int a = static_cast<int>(action);
    // Must stop the test here, since the range built below would run past the end of a shorter
    // journal.
    ASSERT_GE(journal.size(), expected.size()) << a;
    EXPECT_EQ(std::vector<std::string>(journal.begin(), journal.begin() + static_cast<long>(expected.size())), expected)
        << a;
    // Only the pair that still exists goes on touching.
    for (std::size_t k = expected.size(); k < journal.size(); ++k) {
      // The other actions take away one side of the pair, so no further entry may follow, not even
      // an exit.
      EXPECT_EQ(action, Action::DisableNextHandler) << a << ": " << journal[k];
      EXPECT_TRUE(journal[k] == "plate1/stay:bullet" || journal[k] == "bullet/stay:plate") << journal[k];
    }
    // Looked up by name because the action may have destroyed either node, leaving the local
    // pointers dangling.
    if (Node* p = world.FindNode("plate")) world.DestroyImmediate(p);
    if (Node* b = world.FindNode("bullet")) world.DestroyImmediate(b);
  }
}

TEST_F(ContactTest, HandlersMayAddBodiesAndChangeTags) {
  Node* floor = MakeFloor();
  floor->SetTag("Ground");
  Node* ball = MakeSphere("ball", {0, 0.5f, 0}, 0.25f, Body::Dynamic);
  ball->SetTag("Ball");
  Recorder* onBall = Record(ball);
  Recorder* onFloor = Record(floor);
  int spawned = 0;
  onBall->onCollisionEnter = [&](Recorder&, const Collision& c) {
    // Limits the hook to the floor, so touching something else would not spawn another box.
    if (!c.node || c.node->GetName() != "floor") return;
    c.node->SetTag("Touched");
    Node* extra = MakeBox("extra" + std::to_string(spawned++), {2, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, Body::Dynamic);
    Record(extra);
  };
  Frames(60);
  EXPECT_EQ(spawned, 1);
  // At least two are needed, so that the first and last collision are different events.
  ASSERT_GE(onBall->collisions.size(), 2u);
  // The tag was taken before the handler changed it; later stays carry the new one.
  EXPECT_EQ(onBall->collisions[0].tag, "Ground");  // as the step left it
  EXPECT_EQ(onBall->collisions.back().tag, "Touched");
  EXPECT_EQ(onFloor->collisions[0].tag, "Ball");
  Node* extra = world.FindNode("extra0");
  ASSERT_NE(extra, nullptr);
  // A body made inside a handler joins the simulation and gets events of its own. Its underside
  // starts 0.25 above the floor, and it comes to rest at half its height of 0.5.
  EXPECT_EQ(extra->GetComponent<Recorder>()->Count("enter:floor"), 1);
  EXPECT_NEAR(extra->GetPosition().y, 0.25f, 0.02f);
}

}  // namespace
}  // namespace eng::testing

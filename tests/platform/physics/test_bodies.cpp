#include <cmath>

#include <glm/gtc/epsilon.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/SceneFile.h"
#include "platform/physics/PhysicsFixture.h"

namespace eng::testing {
namespace {

bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) { return glm::all(glm::epsilonEqual(a, b, eps)); }

using BodyTest = PhysicsTest;

TEST_F(BodyTest, DroppedBoxFallsAsGravitySaysAndRestsOnTheFloor) {
  MakeFloor();
  Node* box = MakeBox("box", {0, 5, 0}, {1, 1, 1}, Body::Dynamic);
  auto* rb = box->GetComponent<Rigidbody>();
  Frames(25);  // 0.5 s of free fall
  const float t = 0.5f, g = 9.81f;
  // One step's worth of the integrator's lead (g * dt * t / 2 = 0.05) is allowed.
  EXPECT_NEAR(box->GetPosition().y, 5.0f - 0.5f * g * t * t, 0.06f);
  EXPECT_NEAR(rb->GetVelocity().y, -g * t, 1e-3f);
  EXPECT_EQ(physics.StepCount(), 25u);

  Frames(200);  // 4 s later it has landed, settled and fallen asleep
  EXPECT_NEAR(box->GetPosition().y, 0.5f, 0.02f);
  EXPECT_NEAR(box->GetPosition().x, 0.0f, 1e-3f);
  EXPECT_LT(glm::length(rb->GetVelocity()), 0.05f);
  EXPECT_LT(glm::degrees(glm::angle(box->GetRotation())), 0.5f);
  EXPECT_TRUE(rb->IsSleeping());

  // Moving the node by code wakes the body and teleports it.
  box->SetPosition({0, 3, 0});
  Frames(1);
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_LT(box->GetPosition().y, 3.0f);
  EXPECT_GT(box->GetPosition().y, 2.9f);
}

// New sleep thresholds reach bodies already in the world: a box drifting at
// 0.1 units/s sleeps under the default 0.2, and not under 0.05.
TEST_F(BodyTest, SleepThresholdsApplyToBodiesAlreadyInTheWorld) {
  Node* box = MakeBox("box", {0, 5, 0}, {1, 1, 1}, Body::Dynamic);
  auto* rb = box->GetComponent<Rigidbody>();
  rb->SetUseGravity(false);
  for (float threshold : {0.05f, 0.2f}) {
    physics.SetSleepThresholds(threshold, 1.0f);
    rb->SetVelocity({0.1f, 0, 0});
    Frames(150);
    EXPECT_EQ(rb->IsSleeping(), threshold > 0.1f) << threshold;
  }
  EXPECT_FLOAT_EQ(physics.GetSettings().sleepLinearVelocity, 0.2f);
}

TEST_F(BodyTest, ALongFrameRunsALimitedNumberOfSteps) {
  Node* box = MakeBox("box", {0, 100, 0}, {1, 1, 1}, Body::Dynamic);
  world.Step(5.0f);  // a hitch: the clock caps the frame, so physics does not spiral
  std::uint64_t steps = physics.StepCount();
  EXPECT_GE(steps, 1u);
  EXPECT_LE(steps, static_cast<std::uint64_t>(Time::Instance().MaximumDeltaTime() / kStep) + 1);
  EXPECT_NEAR(box->GetComponent<Rigidbody>()->GetVelocity().y, -9.81f * kStep * static_cast<float>(steps), 1e-3f);
}

TEST_F(BodyTest, ForceModesChangeVelocityAsTheirUnitsSay) {
  struct Case {
    const char* name;
    ForceMode mode;
    glm::vec3 force;
    bool relative;
    glm::vec3 velocity;  // after one 0.02 s step, mass 2, node yawed 90 degrees
  };
  const Case cases[] = {
      {"force", ForceMode::Force, {100, 0, 0}, false, {1, 0, 0}},
      {"acceleration", ForceMode::Acceleration, {50, 0, 0}, false, {1, 0, 0}},
      {"impulse", ForceMode::Impulse, {2, 0, 0}, false, {1, 0, 0}},
      {"velocity change", ForceMode::VelocityChange, {1, 0, 0}, false, {1, 0, 0}},
      {"relative impulse", ForceMode::Impulse, {0, 0, 2}, true, {1, 0, 0}},  // local +z is world +x
  };
  for (const Case& c : cases) {
    Node* n = MakeSphere(c.name, {0, 0, 0}, 0.5f, Body::Dynamic);
    n->SetEulerAngles({0, 90, 0});
    auto* rb = n->GetComponent<Rigidbody>();
    rb->SetMass(2);
    rb->SetUseGravity(false);
    if (c.relative)
      rb->AddRelativeForce(c.force, c.mode);
    else
      rb->AddForce(c.force, c.mode);
    Frames(1);
    EXPECT_TRUE(Near(rb->GetVelocity(), c.velocity)) << c.name;
    EXPECT_NEAR(n->GetPosition().x, 0.02f, 1e-4f) << c.name;
    world.DestroyImmediate(n);
  }

  Node* spinner = MakeSphere("spinner", {0, 0, 0}, 0.5f, Body::Dynamic);
  auto* rb = spinner->GetComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetAngularDrag(0);
  rb->AddTorque({0, 3, 0}, ForceMode::VelocityChange);
  rb->AddRelativeTorque({2, 0, 0}, ForceMode::Acceleration);  // 2 rad/s^2 for one step
  Frames(1);
  EXPECT_TRUE(Near(rb->GetAngularVelocity(), {0.04f, 3, 0}));

  Node* still = MakeBox("still", {5, 0, 0}, {1, 1, 1}, Body::Kinematic);
  still->GetComponent<Rigidbody>()->AddForce({100, 0, 0}, ForceMode::Impulse);
  Frames(1);
  EXPECT_TRUE(Near(still->GetPosition(), {5, 0, 0}));
}

TEST_F(BodyTest, DragGravityAndSpinWriteBack) {
  Node* sled = MakeSphere("sled", {0, 0, 0}, 0.5f, Body::Dynamic);
  auto* rb = sled->GetComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetDrag(5);
  rb->SetVelocity({10, 0, 0});
  Frames(1);
  EXPECT_NEAR(rb->GetVelocity().x, 10 * (1 - 5 * kStep), 1e-3f);

  // A spinning box turns its node; gravity can be changed for all bodies.
  Node* top = MakeBox("top", {10, 0, 0}, {1, 1, 1}, Body::Dynamic);
  auto* topRb = top->GetComponent<Rigidbody>();
  topRb->SetAngularDrag(0);
  physics.SetGravity({0, 0, 0});
  topRb->SetAngularVelocity({0, glm::pi<float>(), 0});
  Frames(25);
  EXPECT_NEAR(top->GetEulerAngles().y, 90.0f, 0.5f);
  EXPECT_TRUE(Near(top->GetPosition(), {10, 0, 0}));
  physics.SetGravity({0, -9.81f, 0});
  Frames(1);
  EXPECT_LT(topRb->GetVelocity().y, -0.1f);
}

TEST_F(BodyTest, KinematicBodyFollowsItsNodeAndPushes) {
  physics.SetGravity({0, 0, 0});
  Node* ball = MakeSphere("ball", {0, 0, 0}, 0.5f, Body::Dynamic);
  Node* paddle = MakeBox("paddle", {-2, 0, 0}, {1, 2, 2}, Body::Kinematic);
  for (int i = 0; i < 30; ++i) {
    paddle->Translate({0.1f, 0, 0}, true);  // 5 units per second
    Frames(1);
  }
  EXPECT_NEAR(paddle->GetPosition().x, 1.0f, 1e-4f);  // where code put it
  EXPECT_GT(ball->GetComponent<Rigidbody>()->GetVelocity().x, 4.0f);
  EXPECT_GT(ball->GetPosition().x, 1.5f);
}

// A body at rest keeps its contacts from step to step; a collider moved into it
// by code still makes new ones.
TEST_F(BodyTest, StaticColliderMovedIntoARestingBodyPushesIt) {
  MakeFloor();
  Node* box = MakeBox("box", {0, 0.5f, 0}, {1, 1, 1}, Body::Dynamic);
  Node* wall = MakeBox("wall", {1.01f, 1, 0}, {1, 2, 1});  // 1 cm from the box
  Frames(20);
  EXPECT_NEAR(box->GetPosition().x, 0.0f, 1e-4f);
  wall->SetPosition({0.98f, 1, 0});  // 2 cm into it
  Frames(10);
  EXPECT_LT(box->GetPosition().x, -0.015f);
}

TEST_F(BodyTest, EnableDisableAndActivityPairTheBulletObjects) {
  Node* n = MakeBox("n", {0, 0, 0}, {1, 1, 1}, Body::Dynamic);
  auto* box = n->GetComponent<BoxCollider>();
  auto* trigger = n->AddComponent<SphereCollider>();
  trigger->SetTrigger(true);
  auto* rb = n->GetComponent<Rigidbody>();
  EXPECT_EQ(physics.ObjectCount(), 2u);  // the body, and the trigger moving with it
  EXPECT_EQ(box->GetAttachedRigidbody(), rb);

  physics.SetGravity({0, 0, 0});
  rb->SetVelocity({0, 0, 5});
  Frames(10);
  EXPECT_NEAR(n->GetPosition().z, 1.0f, 1e-3f);
  EXPECT_NEAR(physics.Raycast({0, 0, 20}, {0, 0, -1}, 100, kAllLayers, QueryTriggers::Collide)->distance, 18.5f, 1e-3f);

  // Without its body the box is a static collider, and the velocity is kept for later.
  rb->SetEnabled(false);
  EXPECT_EQ(physics.ObjectCount(), 2u);
  EXPECT_EQ(box->GetAttachedRigidbody(), nullptr);
  Frames(10);
  EXPECT_NEAR(n->GetPosition().z, 1.0f, 1e-3f);
  EXPECT_TRUE(Near(rb->GetVelocity(), {0, 0, 5}));
  rb->SetEnabled(true);
  Frames(10);
  EXPECT_NEAR(n->GetPosition().z, 2.0f, 1e-3f);

  box->SetEnabled(false);
  EXPECT_EQ(physics.ObjectCount(), 2u);  // the body keeps going, shaped by nothing
  n->SetActive(false);
  EXPECT_EQ(physics.ObjectCount(), 0u);
  n->SetActive(true);
  box->SetEnabled(true);
  EXPECT_EQ(physics.ObjectCount(), 2u);
  world.Destroy(n);
  Frames(1);
  EXPECT_EQ(physics.ObjectCount(), 0u);
}

TEST_F(BodyTest, BodiesFromTreeDataAndCopies) {
  nlohmann::json data = nlohmann::json::parse(R"({
    "name": "crate", "position": [0, 10, 0],
    "components": [
      {"type": "Rigidbody", "mass": 3, "useGravity": false, "drag": 0.5, "isKinematic": false},
      {"type": "BoxCollider", "size": [2, 1, 1], "center": [0, 1, 0]},
      {"type": "SphereCollider", "radius": 0.25, "isTrigger": true},
      {"type": "CapsuleCollider", "radius": 0.2, "height": 1, "direction": 2, "center": [0, -1, 0]},
      {"type": "CylinderCollider", "radius": 0.3, "height": 0.5, "enabled": false}
    ]})");
  Node* crate = BuildNodeTree(world, data, nullptr, "test data");
  ASSERT_NE(crate, nullptr);
  auto* rb = crate->GetComponent<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->GetMass(), 3.0f);
  EXPECT_FALSE(rb->UsesGravity());
  EXPECT_EQ(rb->GetDrag(), 0.5f);
  EXPECT_EQ(crate->GetComponent<CapsuleCollider>()->GetDirection(), ShapeAxis::Z);
  EXPECT_EQ(physics.ObjectCount(), 2u);  // box + capsule as one body, the sphere trigger
  // The box sits 1 above the node (x half-width 1), the capsule 1 below along z.
  EXPECT_NEAR(physics.Raycast({5, 11, 0}, {-1, 0, 0})->distance, 4.0f, 1e-3f);
  auto capsuleHit = physics.Raycast({0, 9, 5}, {0, 0, -1});
  ASSERT_TRUE(capsuleHit);
  EXPECT_EQ(capsuleHit->collider.Get(), crate->GetComponent<CapsuleCollider>());
  EXPECT_NEAR(capsuleHit->distance, 4.5f, 1e-3f);
  // Centre of mass: volume-weighted between the box (volume 2) and the small capsule.
  glm::vec3 com = rb->GetWorldCenterOfMass();
  EXPECT_GT(com.y, 10.8f);
  EXPECT_LT(com.y, 11.0f);

  Node* copy = world.Instantiate(*crate);
  copy->SetPosition({0, 20, 0});
  EXPECT_EQ(physics.ObjectCount(), 4u);
  copy->GetComponent<Rigidbody>()->SetVelocity({1, 0, 0});
  Frames(1);
  EXPECT_NEAR(copy->GetPosition().x, 0.02f * (1 - 0.5f * kStep), 1e-4f);
  EXPECT_NEAR(copy->GetPosition().y, 20.0f, 1e-4f);
  EXPECT_TRUE(Near(crate->GetPosition(), {0, 10, 0}));
  world.Destroy(crate);
  Frames(1);
  EXPECT_EQ(physics.ObjectCount(), 2u);

  // Bad values from data fall back to safe ones.
  Node* odd = BuildNodeTree(world, nlohmann::json::parse(R"({"name": "odd", "components": [
      {"type": "Rigidbody", "mass": -4, "drag": -1},
      {"type": "CapsuleCollider", "direction": 7}]})"),
                            nullptr, "test data");
  EXPECT_GT(odd->GetComponent<Rigidbody>()->GetMass(), 0.0f);
  EXPECT_EQ(odd->GetComponent<Rigidbody>()->GetDrag(), 0.0f);
  EXPECT_EQ(odd->GetComponent<CapsuleCollider>()->GetDirection(), ShapeAxis::Y);
}

TEST_F(BodyTest, MeshCollidersStaticAndConvex) {
  // A concave ground of two triangles catches a ball.
  Node* ground = world.CreateNode("ground");
  ground->AddComponent<MeshCollider>()->SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}},
                                                {0, 2, 1, 0, 3, 2});
  Node* ball = MakeSphere("ball", {0, 2, 0}, 0.25f, Body::Dynamic);
  // A convex hull whose vertices sit 1 to the right of the node's origin, falling
  // onto a box slab (flat boxes and hulls tip on bare triangles, see MeshCollider.h).
  MakeBox("slab", {-2.5f, 0.25f, 0}, {3, 0.5f, 3});
  Node* chunk = world.CreateNode("chunk");
  chunk->SetPosition({-3, 2, 0});
  auto* hull = chunk->AddComponent<MeshCollider>();
  hull->SetConvex(true);
  std::vector<glm::vec3> cube;
  for (int i = 0; i < 8; ++i) cube.push_back({(i & 1) ? 1.5f : 0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
  hull->SetMesh(cube, {});
  auto* chunkRb = chunk->AddComponent<Rigidbody>();
  EXPECT_TRUE(Near(chunkRb->GetWorldCenterOfMass(), {-2, 2, 0}));

  Frames(150);
  EXPECT_NEAR(ball->GetPosition().y, 0.25f, 0.02f);
  // The hull keeps its true size, and rests flat: with the centre of mass at the
  // node's origin, outside the hull's footprint, it would topple.
  EXPECT_NEAR(chunk->GetPosition().y, 1.0f, 0.01f);
  EXPECT_NEAR(chunk->GetPosition().x, -3.0f, 0.15f);
  EXPECT_LT(glm::degrees(glm::angle(chunk->GetRotation())), 0.5f);
}

TEST_F(BodyTest, BadMeshesAreLoggedAndLeftOut) {
  struct Case {
    const char* name;
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    const char* message;
  };
  const Case cases[] = {
      {"past-end", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}, "index 3 is past the 3 vertices"},
      {"partial", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}, "2 indices"},
      {"nan", {{0, 0, 0}, {NAN, 0, 0}, {0, 0, 1}}, {0, 1, 2}, "not a finite number"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    Node* n = world.CreateNode(c.name);
    n->AddComponent<MeshCollider>()->SetMesh(c.vertices, c.indices);
    EXPECT_TRUE(log.Contains(std::string("MeshCollider on '") + c.name + "'", LogType::Error)) << c.name;
    EXPECT_TRUE(log.Contains(c.message, LogType::Error)) << c.name;
    EXPECT_EQ(physics.ObjectCount(), 0u) << c.name;
    world.DestroyImmediate(n);
  }

  // No mesh at all: reported when the collider starts, unless the mesh source has one.
  MeshCollider::SetMeshSource([](const Node& node, const std::string& path) -> std::shared_ptr<const CollisionMesh> {
    if (node.GetName() != "sourced" || path != "Meshes/Quad") return nullptr;
    auto m = std::make_shared<CollisionMesh>();
    m->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    m->indices = {0, 2, 1, 0, 3, 2};
    return m;
  });
  LogCapture log;
  Node* sourced = world.CreateNode("sourced");
  sourced->AddComponent<MeshCollider>()->SetMeshPath("Meshes/Quad");
  world.CreateNode("bare")->AddComponent<MeshCollider>();
  EXPECT_TRUE(log.Entries().empty());
  Frames(1);
  MeshCollider::SetMeshSource(nullptr);
  EXPECT_TRUE(log.Contains("MeshCollider on 'bare': no mesh", LogType::Error));
  EXPECT_FALSE(log.Contains("sourced"));
  EXPECT_EQ(physics.ObjectCount(), 1u);
  EXPECT_NEAR(physics.Raycast({0.5f, 3, 0.5f}, {0, -1, 0})->distance, 3.0f, 1e-3f);
}

TEST(PhysicsLifetimeTest, ComponentsBeforeAndAfterTheirPhysicsWorld) {
  RegisterPhysicsComponents();
  World world;
  Node* early = MakeBox(world, "early", {0, 0, 5}, {1, 1, 1}, Body::Dynamic);
  MakeBox(world, "disabled", {0, 0, 8}, {1, 1, 1})->GetComponent<BoxCollider>()->SetEnabled(false);
  {
    PhysicsWorld physics(world);
    EXPECT_EQ(PhysicsWorld::Of(&world), &physics);
    EXPECT_EQ(PhysicsWorld::Current(), &physics);
    EXPECT_EQ(physics.ObjectCount(), 1u);
    EXPECT_EQ(physics.Raycast({0, 0, 0}, {0, 0, 1})->node.Get(), early);
    {
      LogCapture log;
      PhysicsWorld second(world);
      EXPECT_TRUE(log.Contains("already has one", LogType::Error));
      EXPECT_EQ(PhysicsWorld::Of(&world), &physics);
    }
    early->GetComponent<Rigidbody>()->SetVelocity({1, 0, 0});
  }
  // Without a PhysicsWorld the components do nothing and keep their values.
  EXPECT_EQ(PhysicsWorld::Of(&world), nullptr);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(early->GetComponent<Rigidbody>()->GetVelocity(), glm::vec3(1, 0, 0), 1e-4f)));
  early->AddComponent<SphereCollider>();
  world.Step(0.02f);
  world.Destroy(early);
  world.Step(0.02f);
}

// Bodies kept awake stay where they settled: alone on a slope below the
// friction limit (friction 0.5 on both sides holds up to 14 degrees), and in a
// stack on the floor.
TEST(SettledBodiesTest, AwakeBodiesStayWhereTheySettled) {
  RegisterPhysicsComponents();
  World world;
  PhysicsSettings settings;
  settings.sleepLinearVelocity = settings.sleepAngularVelocity = 0.0f;
  PhysicsWorld physics(world, settings);
  MakeBox(world, "floor", {0, -0.5f, 0}, {20, 1, 20});
  Node* ramp = MakeBox(world, "ramp", {0, 2, 0}, {10, 0.5f, 10});
  ramp->SetEulerAngles({0, 0, 10});
  std::vector<Node*> bodies;
  for (int i = 0; i < 3; ++i) {
    glm::vec3 onRamp = ramp->GetPosition() + ramp->GetRotation() * glm::vec3(-2.0f + 2.0f * static_cast<float>(i), 0.35f, 0);
    Node* chunk = MakeBox(world, "chunk" + std::to_string(i), onRamp, {0.3f, 0.2f, 0.25f}, Body::Dynamic);
    chunk->SetRotation(ramp->GetRotation());
    chunk->GetComponent<Rigidbody>()->SetMass(0.1f);
    bodies.push_back(chunk);
  }
  for (int i = 0; i < 3; ++i)
    bodies.push_back(MakeBox(world, "crate" + std::to_string(i), {6, 0.5f + static_cast<float>(i), 6}, {1, 1, 1}, Body::Dynamic));
  for (int i = 0; i < 50; ++i) physics.FixedStep(0.02f);
  std::vector<glm::vec3> settled;
  for (Node* n : bodies) settled.push_back(n->GetPosition());
  for (int i = 0; i < 1500; ++i) physics.FixedStep(0.02f);
  // In 30 s, the chunks creep less than a millimetre; an awake stack sways by
  // millimetres but stands.
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    EXPECT_LT(glm::distance(bodies[i]->GetPosition(), settled[i]), i < 3 ? 1e-3f : 0.02f) << bodies[i]->GetName();
  }
}

}  // namespace
}  // namespace eng::testing

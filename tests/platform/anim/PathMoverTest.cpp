/*
 * Checks how a PathMover carries its node along waypoints. Distance travelled is speed times time,
 * and the mode decides what happens at the end of the path: go round, turn back or stop. Some
 * tests call Advance directly with chosen times, while another steps the world to cover waking and
 * speed changes. Waypoints are offsets from where the node stood, in its parent's space, unless
 * worldSpace is set.
 */
#include "platform/anim/PathMover.h"

#include "AnimFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"

namespace eng {
namespace {

using PathMoverTest = AnimFixture;

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Three sides of a 2 x 2 square: an open path of length 6, closed (loop) of length 8.
const std::vector<glm::vec3> kSquare = {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}};

TEST_F(PathMoverTest, ModesPlaceTheNodeAlikeInOneLongStepOrManyShortOnes) {
  struct Case {
    const char* mode;
    float seconds;
    glm::vec3 position;
    float distance;
    bool returning, finished;
  };
  // At speed 1, seconds equal distance. On the loop of 8, 9 s gives 9 - 8 = 1. A pingPong round
  // trip is 12 long, so 7 s is 12 - 7 = 5 on the way back, and 13 s is 1 on the next way out. Once
  // stops at the open path's length of 6 and reports finished.
  const Case cases[] = {
      {"loop", 3.0f, {2, 0, 1}, 3, false, false},
      {"loop", 7.0f, {0, 0, 1}, 7, false, false},   // on the closing side
      {"loop", 9.0f, {1, 0, 0}, 1, false, false},   // round again
      {"pingPong", 5.0f, {1, 0, 2}, 5, false, false},
      {"pingPong", 7.0f, {1, 0, 2}, 5, true, false},  // on the way back
      {"pingPong", 11.5f, {0.5f, 0, 0}, 0.5f, true, false},
      {"pingPong", 13.0f, {1, 0, 0}, 1, false, false},
      {"once", 5.0f, {1, 0, 2}, 5, false, false},
      {"once", 7.0f, {0, 0, 2}, 6, false, true},
  };
  for (const Case& c : cases) {
    // The same time is covered in one step and in quarter-second steps, so a single step may pass
    // several corners or an end and must still land on the same spot.
    for (int steps : {1, static_cast<int>(c.seconds * 4)}) {
      SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.seconds) + " s in " + std::to_string(steps) + " steps");
      Node* parent = world.CreateNode("Stand");
      parent->SetPosition({10, 0, 0});
      Node* n = world.CreateNode("Mover", parent);
      // Placed before the mover is added, because the waypoints count from this spot.
      n->SetLocalPosition({0, 1, 0});
      auto* m = n->AddComponent<PathMover>();
      m->mode = c.mode;
      m->speed = 1.0f;
      m->SetWaypoints(kSquare);
      for (int i = 0; i < steps; ++i) m->Advance(c.seconds / static_cast<float>(steps));
      // Offsets from where the node stood, in its parent's space.
      ExpectNear(n->GetLocalPosition(), glm::vec3(0, 1, 0) + c.position);
      ExpectNear(n->GetPosition(), glm::vec3(10, 1, 0) + c.position);
      EXPECT_NEAR(m->GetDistance(), c.distance, 1e-4f);
      EXPECT_EQ(m->IsReturning(), c.returning);
      EXPECT_EQ(m->IsFinished(), c.finished);
      // Takes the mover along with its parent, so that each run starts with new nodes.
      world.DestroyImmediate(parent);
    }
  }
}

TEST_F(PathMoverTest, SpeedZeroStopsAndBaseSpeedGoesOnFromThere) {
  Node* n = world.CreateNode("Mover");
  // Kept inactive while the fields are set, since waking places the node on the first waypoint and
  // records speed as baseSpeed.
  n->SetActive(false);
  auto* m = n->AddComponent<PathMover>();
  m->waypoints = {{0, 0, 5}, {4, 0, 5}};
  m->worldSpace = true;
  m->mode = "pingPong";
  m->speed = 2.0f;
  n->SetActive(true);
  ExpectNear(n->GetPosition(), {0, 0, 5});  // put on the first waypoint when it wakes
  EXPECT_FLOAT_EQ(m->baseSpeed, 2.0f);
  world.Step(0.25f);
  ExpectNear(n->GetPosition(), {0.5f, 0, 5});
  m->speed = 0.0f;
  for (int i = 0; i < 8; ++i) world.Step(0.25f);
  ExpectNear(n->GetPosition(), {0.5f, 0, 5});
  // Setting speed to 0 left baseSpeed at 2, so the old pace can be restored without having been
  // saved elsewhere.
  m->speed = m->baseSpeed;
  for (int i = 0; i < 9; ++i) world.Step(0.25f);  // 4.5 more units: to the end and 1 back
  // 0.5 + 4.5 = 5 on a path of length 4, so the node is 1 back from the end, at x = 3.
  ExpectNear(n->GetPosition(), {3, 0, 5});
  EXPECT_TRUE(m->IsReturning());
}

// The facing follows the direction of travel rather than the order of the waypoints, so it flips
// on the way back.
TEST_F(PathMoverTest, FacesTheWayItGoes) {
  Node* n = world.CreateNode("Walker");
  auto* m = n->AddComponent<PathMover>();
  m->faceDirection = true;
  m->mode = "pingPong";
  m->SetWaypoints({{0, 0, 0}, {3, 0, 0}});
  m->Advance(1.0f);
  ExpectNear(n->Forward(), {1, 0, 0});
  m->Advance(3.0f);
  ExpectNear(n->Forward(), {-1, 0, 0});
}

// Paths with no length are accepted silently and leave the node still, while an unknown mode or a
// speed that is not a number is logged.
TEST_F(PathMoverTest, BadSettingsAndShortPathsAreSafe) {
  const struct {
    const char* what;
    std::vector<glm::vec3> points;
    const char* mode;
    float speed;
    const char* error;
  } cases[] = {{"unknown mode", kSquare, "circle", 1.0f, "mode: expected \"loop\", \"pingPong\" or \"once\", found \"circle\""},
               {"no waypoints", {}, "loop", 1.0f, nullptr},
               {"one waypoint", {{1, 2, 3}}, "pingPong", 1.0f, nullptr},
               {"all in one place", {{1, 2, 3}, {1, 2, 3}}, "loop", 1.0f, nullptr},
               {"speed not a number", kSquare, "loop", std::nanf(""), "speed: expected a number"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    Node* n = world.CreateNode("Mover");
    n->SetActive(false);
    auto* m = n->AddComponent<PathMover>();
    m->waypoints = c.points;
    m->mode = c.mode;
    m->speed = c.speed;
    m->worldSpace = true;
    n->SetActive(true);
    // Read after waking, so that the jump to the first waypoint does not count as movement.
    glm::vec3 start = n->GetPosition();
    m->Advance(1.0f);
    m->Advance(1.0f);
    if (c.error) EXPECT_TRUE(log.Contains(std::string("PathMover on 'Mover': ") + c.error, LogType::Error));
    else EXPECT_TRUE(log.Entries().empty());
    bool moves = std::string(c.what) == "unknown mode";  // falls back to a loop
    EXPECT_EQ(n->GetPosition() != start, moves);
    // Dividing by a path length of zero, or using the NaN speed, would show up here as a position
    // that is not finite.
    EXPECT_TRUE(std::isfinite(n->GetPosition().x));
    world.DestroyImmediate(n);
  }
}

}  // namespace
}  // namespace eng

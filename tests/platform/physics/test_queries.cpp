/*
 * Fires rays and swept spheres along the z axis at boxes, spheres and a mesh, so an expected
 * distance is mostly a box's centre minus half its depth. Tests place nodes in the fixture's
 * world, query its physics object and compare names, distances, points and normals. RaycastAll
 * results come in Bullet's order and not nearest first, so a test sorts the names, sorts the hits
 * by distance, or checks the raw order on purpose. The later tests move nodes from code between
 * queries and turn a screen point into a ray.
 */
#include <algorithm>
#include <cmath>

#include <glm/gtc/epsilon.hpp>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsFixture.h"

namespace eng::testing {
namespace {

// The tolerance applies to each axis by itself, not to the distance between the points.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) { return glm::all(glm::epsilonEqual(a, b, eps)); }

// Works on a copy, so the caller's own order survives for later checks. The sort is by text, which
// puts "b15" before "b5".
std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// Boxes at z = 10, 5 and 15, made in that order and of three kinds.
void BuildThreeBoxes(World& w) {
  MakeBox(w, "b10", {0, 0, 10}, {1, 1, 1}, Body::Static);
  MakeBox(w, "b5", {0, 0, 5}, {1, 1, 1}, Body::Dynamic);
  MakeBox(w, "b15", {0, 0, 15}, {1, 1, 1}, Body::Kinematic);
}

// The 12 triangles of a unit cube around the origin.
void UnitCubeMesh(std::vector<glm::vec3>& v, std::vector<std::uint32_t>& idx) {
  v.clear();
  // The low three bits of i choose the sign of x, y and z. For example, i = 5 (binary 101) gives
  // (0.5, -0.5, 0.5).
  for (int i = 0; i < 8; ++i) v.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
  // The triples refer to the bit numbering above and wind so that cross(b - a, c - a) points out
  // of the cube: 0, 2, 1 gives -z for the face at z -0.5. Renumbering the vertices would break
  // both the shape and the winding.
  idx = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
}

using QueryTest = PhysicsTest;

TEST_F(QueryTest, RayThroughThreeBoxesReportsEachOnceInBulletOrder) {
  BuildThreeBoxes(world);
  std::vector<RaycastHit> hits = physics.RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f);
  ASSERT_EQ(hits.size(), 3u);
  std::vector<std::string> order = Names(hits);
  EXPECT_EQ(Sorted(order), (std::vector<std::string>{"b10", "b15", "b5"}));
  for (auto& h : hits) {
    float z = h.node->GetPosition().z;
    EXPECT_NEAR(h.distance, z - 0.5f, 1e-3f) << h.node->GetName();
    EXPECT_TRUE(Near(h.point, {0, 0, z - 0.5f})) << h.node->GetName();
    EXPECT_TRUE(Near(h.normal, {0, 0, -1})) << h.node->GetName();
    EXPECT_EQ(h.collider.Get(), h.node->GetComponent<Collider>());
    EXPECT_EQ(h.rigidbody.Get(), h.node->GetComponent<Rigidbody>());
  }

  // Bullet's order is a function of the world's history: the same on a repeated
  // query, the same in a second world built the same way, and after steps.
  EXPECT_EQ(Names(physics.RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f)), order);
  {
    // Only the sequence of creation is shared with the first world, so a difference here would
    // mean the order depends on something outside a world's own history.
    World other;
    PhysicsWorld otherPhysics(other);
    BuildThreeBoxes(other);
    EXPECT_EQ(Names(otherPhysics.RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f)), order);
  }
  // Reorders the hits in place. The raw order was saved in `order` before this, and the
  // comparisons above depend on that.
  SortByDistance(hits);
  EXPECT_EQ(Names(hits), (std::vector<std::string>{"b5", "b10", "b15"}));
}

TEST_F(QueryTest, MovingObjectsAreReportedBeforeResting) {
  MakeBox("near", {0, 0, 5}, {1, 1, 1});
  // Made second and placed farther away, so neither creation order nor distance would put it
  // first.
  Node* far = MakeBox("far", {0, 0, 15}, {1, 1, 1}, Body::Dynamic);
  auto* rb = far->GetComponent<Rigidbody>();
  // Without gravity the box stays on the ray's axis, and the small steady velocity keeps it moving
  // through the frames while it remains close to z 15.
  rb->SetUseGravity(false);
  rb->SetVelocity({0, 0, 0.5f});
  Frames(5);
  EXPECT_EQ(Names(physics.RaycastAll({0, 0, 0}, {0, 0, 1})), (std::vector<std::string>{"far", "near"}));
}

TEST_F(QueryTest, OneHitPerColliderForMeshesAndCompoundBodies) {
  // A closed mesh is entered and left (two triangle hits): one hit, the entry.
  Node* mesh = world.CreateNode("mesh");
  mesh->SetPosition({0, 0, 20});
  std::vector<glm::vec3> v;
  std::vector<std::uint32_t> idx;
  UnitCubeMesh(v, idx);
  mesh->AddComponent<MeshCollider>()->SetMesh(v, idx);
  // A body of two boxes: one hit each, naming the box.
  Node* pair = MakeBox("pair", {0, 0, 30}, {1, 1, 1}, Body::Dynamic);
  auto* second = pair->AddComponent<BoxCollider>();
  // The centre is relative to the node, so this box sits at z 32 with its front face at 31.5. The
  // first box, at z 30, starts at 29.5.
  second->SetCenter({0, 0, 2});

  std::vector<RaycastHit> hits = physics.RaycastAll({0, 0, 0}, {0, 0, 1});
  SortByDistance(hits);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(Names(hits), (std::vector<std::string>{"mesh", "pair", "pair"}));
  EXPECT_NEAR(hits[0].distance, 19.5f, 1e-3f);
  EXPECT_TRUE(Near(hits[0].normal, {0, 0, -1}));
  EXPECT_NEAR(hits[1].distance, 29.5f, 1e-3f);
  EXPECT_EQ(hits[1].collider.Get(), pair->GetComponent<BoxCollider>());
  EXPECT_NEAR(hits[2].distance, 31.5f, 1e-3f);
  EXPECT_EQ(hits[2].collider.Get(), second);
}

TEST_F(QueryTest, LayerMasksTriggersAndDestroyedNodes) {
  Node* ignored = MakeBox("ignored", {0, 0, 3}, {1, 1, 1});
  ignored->SetLayer(kIgnoreRaycastLayer);
  MakeBox("zone", {0, 0, 6}, {1, 1, 1})->GetComponent<BoxCollider>()->SetTrigger(true);
  MakeBox("far", {0, 0, 9}, {1, 1, 1});
  // Destroyed before the first query and with no frame in between, so "gone" must be missing from
  // every row below, even the one that accepts all layers.
  world.Destroy(MakeBox("gone", {0, 0, 12}, {1, 1, 1}));

  struct Case {
    std::uint32_t mask;
    QueryTriggers triggers;
    std::vector<std::string> expected;  // sorted
  };
  // The ignored box returns only when the mask includes its layer, the zone only when triggers
  // collide, and a mask of 0 matches nothing.
  const Case cases[] = {
      {kDefaultRaycastLayers, QueryTriggers::Collide, {"far", "zone"}},
      {kAllLayers, QueryTriggers::Collide, {"far", "ignored", "zone"}},
      {kDefaultRaycastLayers, QueryTriggers::Ignore, {"far"}},
      {1u << kIgnoreRaycastLayer, QueryTriggers::Collide, {"ignored"}},
      {0u, QueryTriggers::Collide, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sorted(Names(physics.RaycastAll({0, 0, 0}, {0, 0, 1}, 100, c.mask, c.triggers))), c.expected)
        << "mask " << c.mask;
    // The thin sphere runs along the same axis into the same boxes, so both kinds of query share
    // one table of expected names.
    EXPECT_EQ(Sorted(Names(physics.SphereCastAll({0, 0, 0}, 0.2f, {0, 0, 1}, 100, c.mask, c.triggers))), c.expected)
        << "sphere, mask " << c.mask;
  }

  // With the default arguments the ignored box at 2.5 is passed over and the trigger counts, so
  // the nearest hit is the zone's front face at 6 - 0.5 = 5.5.
  auto nearest = physics.Raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(nearest);
  EXPECT_EQ(nearest->node->GetName(), "zone");
  EXPECT_NEAR(nearest->distance, 5.5f, 1e-3f);
  EXPECT_EQ(physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, kDefaultRaycastLayers, QueryTriggers::Ignore)->node->GetName(),
            "far");
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 5.0f));  // the zone starts at 5.5
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 1, 0}));
  // A direction of zero length is valid input and gives no hit. The negative length below likewise
  // gives an empty list.
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 0}));
  EXPECT_TRUE(physics.RaycastAll({0, 0, 0}, {0, 0, 1}, -1.0f).empty());
  EXPECT_TRUE(physics.RaycastAll({0, 0, 9}, {0, 0, 1}).empty());  // starts inside "far"
}

TEST_F(QueryTest, SphereSweepCollectsEveryBodyItTouches) {
  const float r = 0.5f;
  MakeBox("ahead", {0, 0, 5}, {1, 1, 1});
  // The centre is at x 1 and the half width is 0.5, so the near face lies at x 0.5, equal to r. A
  // touch at exactly the radius counts as a hit.
  MakeBox("grazed", {r + 0.5f, 0, 8}, {1, 1, 1});        // face exactly at the radius
  MakeBox("clear", {r + 0.5f + 0.02f, 0, 11}, {1, 1, 1});  // 0.02 beyond it
  MakeSphere("ball", {0, r + 0.4f, 14}, 0.4f, Body::Dynamic);  // touches at the radius, above
  // Spans z -1.1 to -0.1, while the sphere starts out reaching back to z -0.5.
  MakeBox("behind", {0, 0, -0.6f}, {1, 1, 1});              // overlaps the sphere at the start
  MakeBox("past", {0, 0, 25}, {1, 1, 1});                   // beyond the sweep's length

  std::vector<RaycastHit> hits = physics.SphereCastAll({0, 0, 0}, r, {0, 0, 1}, 20.0f);
  EXPECT_EQ(Sorted(Names(hits)), (std::vector<std::string>{"ahead", "ball", "behind", "grazed"}));
  ASSERT_FALSE(hits.empty());
  // Only this first place is relied on. The other hits are looked up by name below, because their
  // order is not part of the test.
  EXPECT_EQ(hits[0].node->GetName(), "behind");
  EXPECT_EQ(hits[0].distance, 0.0f);
  // For an overlap at the start the normal opposes the sweep direction, although the box lies
  // behind the sphere. The point is on the box's front face, -0.6 + 0.5 = -0.1.
  EXPECT_TRUE(Near(hits[0].normal, {0, 0, -1}));
  EXPECT_TRUE(Near(hits[0].point, {0, 0, -0.1f}, 1e-2f));
  for (auto& h : hits) {
    if (h.node->GetName() == "ahead") {
      // The distance is how far the sphere's centre travels: 5 minus the half depth 0.5 minus the
      // radius 0.5. The contact point lies one radius further on, at 4.5.
      EXPECT_NEAR(h.distance, 4.0f, 1e-2f);
      EXPECT_TRUE(Near(h.point, {0, 0, 4.5f}, 1e-2f));
      EXPECT_TRUE(Near(h.normal, {0, 0, -1}, 1e-2f));
    }
    if (h.node->GetName() == "grazed") {
      EXPECT_NEAR(h.point.x, r, 1e-2f);
    }
  }
}

TEST_F(QueryTest, QueriesSeeNodesMovedByCode) {
  Node* wall = MakeBox("wall", {0, 0, 5}, {1, 1, 1});
  Node* mover = MakeBox("mover", {0, 0, 50}, {1, 1, 1}, Body::Kinematic);
  Node* faller = MakeBox("faller", {0, 0, 50}, {1, 1, 1}, Body::Dynamic);
  wall->SetPosition({0, 0, 8});
  mover->SetPosition({0, 0, 10});
  faller->SetPosition({0, 0, 12});
  EXPECT_NEAR(physics.Raycast({0, 0, 0}, {0, 0, 1})->distance, 7.5f, 1e-3f);
  // No frame runs between the moves and this query. The length of 20 leaves out the old position
  // at z 50, so the mover and the faller are found only if their new positions have reached the
  // physics side.
  std::vector<RaycastHit> hits = physics.RaycastAll({0, 0, 0}, {0, 0, 1}, 20.0f);
  SortByDistance(hits);
  EXPECT_EQ(Names(hits), (std::vector<std::string>{"wall", "mover", "faller"}));

  // A parent's move and scale reach the collider of its child.
  Node* parent = world.CreateNode("parent");
  wall->SetParent(parent);
  // The parent is still at the origin, so the wall's local z of 8 doubles to 16 and its front face
  // is at 16 - 1 = 15, now behind the other two.
  parent->SetLocalScale({2, 2, 2});  // the wall: now at z 16 and 2 deep
  hits = physics.RaycastAll({0, 0, 0}, {0, 0, 1}, 20.0f);
  SortByDistance(hits);
  ASSERT_EQ(Names(hits), (std::vector<std::string>{"mover", "faller", "wall"}));
  EXPECT_NEAR(hits[2].distance, 15.0f, 1e-3f);

  physics.SetAutoSyncTransforms(false);
  parent->SetLocalScale({1, 1, 1});
  parent->SetPosition({0, 0, -6});  // wall at z 2
  // With automatic syncing off the query still sees the wall at its old place, front face at 15,
  // so the mover at 9.5 is nearest. The explicit sync then brings in the wall at 8 - 6 = 2, front
  // face at 1.5.
  EXPECT_EQ(physics.Raycast({0, 0, 0}, {0, 0, 1})->node->GetName(), "mover");
  physics.SyncTransforms();
  EXPECT_NEAR(physics.Raycast({0, 0, 0}, {0, 0, 1})->distance, 1.5f, 1e-3f);
}

TEST_F(QueryTest, ScreenRayPicksAMarkerFromATopCamera) {
  Node* marker = MakeBox("marker", {3, 0, 4}, {1, 0.2f, 1});
  marker->SetTag("Obstacle");
  const glm::vec2 screen(720, 1280);
  glm::quat down = QuatFromEuler({90, 0, 0});
  // The marker sits 3 right and 4 "up" of the centre of a camera 10 above.
  float t = std::tan(glm::radians(60.0f) / 2);
  // The marker's top is at y 0.1, which is 9.9 below the camera. At that depth the view reaches
  // 9.9 * t = 5.72 up and 5.72 * 720 / 1280 = 3.22 sideways, so the pixel is about (696, 1088),
  // counted from the bottom left.
  glm::vec2 px(360 + 360 * (3.0f / (9.9f * t * 720.0f / 1280.0f)), 640 + 640 * (4.0f / (9.9f * t)));
  Ray ray = ScreenPointToRay(px, {0, 10, 0}, down, 60.0f, screen);
  auto hit = physics.Raycast(ray);
  ASSERT_TRUE(hit);
  EXPECT_TRUE(hit->node->CompareTag("Obstacle"));
  EXPECT_TRUE(Near(hit->point, {3, 0.1f, 4}, 1e-2f));
}

}  // namespace
}  // namespace eng::testing

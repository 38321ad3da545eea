/*
 * Checks the generated primitive meshes, the text model format and the mesh cache. A table lists
 * each primitive with its bounds and a rule for which way is outward, and one loop applies the
 * same checks to all of them. Model text is written and parsed back, while malformed text must
 * give no mesh and log both the file name and the reason. The cache test clears the cache first,
 * so it does not lean on meshes loaded earlier.
 */
#include "platform/render/Mesh.h"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace eng {
namespace {

struct PrimitiveCase {
  const char* name;
  std::function<MeshData()> make;
  glm::vec3 boundsMin, boundsMax;
  // The outward direction at a surface point, to check each face's winding.
  std::function<glm::vec3(const glm::vec3&)> outward;
};

// For a convex shape around the origin the surface point itself points outward. That fails for the
// flat shapes, where the point lies in the surface and the dot product would be 0, and for the
// inner side of the torus, so those rows bring their own rule.
glm::vec3 FromCentre(const glm::vec3& p) { return p; }

TEST(Primitives, AreClosedWellFormedAndWoundOutward) {
  const PrimitiveCase cases[] = {
      {"box", [] { return MakeBox(); }, glm::vec3(-0.5f), glm::vec3(0.5f), FromCentre},
      {"sphere", [] { return MakeSphere(); }, glm::vec3(-0.5f), glm::vec3(0.5f), FromCentre},
      {"cylinder", [] { return MakeCylinder(); }, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, FromCentre},
      {"capsule", [] { return MakeCapsule(); }, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, FromCentre},
      {"cone", [] { return MakeCone(); }, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, FromCentre},
      {"plane", [] { return MakePlane(); }, {-5, 0, -5}, {5, 0, 5}, [](const glm::vec3&) { return glm::vec3(0, 1, 0); }},
      {"quad", [] { return MakeQuad(); }, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, [](const glm::vec3&) { return glm::vec3(0, 0, -1); }},
      {"ring", [] { return MakeRing(); }, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, [](const glm::vec3&) { return glm::vec3(0, 0, -1); }},
      {"torus", [] { return MakeTorus(); }, {-0.6f, -0.1f, -0.6f}, {0.6f, 0.1f, 0.6f},
       [](const glm::vec3& p) {
         // Finds the closest point on the circle of radius 0.5 through the middle of the tube, and
         // outward is away from it. At (0.4, 0, 0) that gives (-0.1, 0, 0), towards the hole and
         // not away from the origin.
         glm::vec3 onCircle = glm::normalize(glm::vec3(p.x, 0, p.z)) * 0.5f;
         return p - onCircle;
       }},
  };
  for (const PrimitiveCase& c : cases) {
    SCOPED_TRACE(c.name);
    MeshData m = c.make();
    ASSERT_FALSE(m.vertices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    ASSERT_GT(m.TriangleCount(), 0u);
    EXPECT_NEAR(glm::distance(m.bounds.min, c.boundsMin), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(m.bounds.max, c.boundsMax), 0.0f, 1e-3f);
    for (const Vertex& v : m.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    int inward = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
      ASSERT_LT(m.indices[i + 2], m.vertices.size());
      glm::vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                cc = m.vertices[m.indices[i + 2]].position;
      // The cross product's direction follows the order of the three indices, so a triangle wound
      // the wrong way gives a face vector pointing inward.
      glm::vec3 face = glm::cross(b - a, cc - a);
      // Zero counts as a failure too, which also catches triangles without area. They are counted
      // rather than asserted one by one, so a bad primitive gives one failure with the total.
      if (glm::dot(face, c.outward((a + b + cc) / 3.0f)) <= 0.0f) ++inward;
    }
    EXPECT_EQ(inward, 0);
  }
}

TEST(ModelFile, RoundTripsAMesh) {
  MeshData box = MakeBox({2, 1, 3});
  // The space checks that the name is read back whole and not cut at the first word.
  box.name = "Crate big";
  auto parsed = ParseModelFile(WriteModelFile(box), "crate.mesh");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->name, "Crate big");
  ASSERT_EQ(parsed->vertices.size(), box.vertices.size());
  EXPECT_EQ(parsed->indices, box.indices);
  for (std::size_t i = 0; i < box.vertices.size(); ++i) {
    // Compared exactly, so the text must hold enough digits to restore each float.
    EXPECT_EQ(parsed->vertices[i].position, box.vertices[i].position);
    EXPECT_EQ(parsed->vertices[i].uv, box.vertices[i].uv);
  }
  EXPECT_EQ(parsed->bounds.max, glm::vec3(1, 0.5f, 1.5f));
}

TEST(ModelFile, ToleratesCommentsAndAMissingName) {
  // Each vertex line holds eight numbers: position, normal and uv. The text has comments and a
  // blank line between its sections and no name line, which must give an empty name.
  auto m = ParseModelFile("# made by hand\nlongshot-mesh 1\n\nvertices 3\n0 0 0 0 0 -1 0 0\n0 1 0 0 0 -1 0 1\n"
                          "1 0 0 0 0 -1 1 0\n# one face\ntriangles 1\n0 1 2\n",
                          "tri.mesh");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->name, "");
  EXPECT_EQ(m->TriangleCount(), 1u);
}

TEST(ModelFile, RejectsMalformedContentNamingFileAndLine) {
  const std::string vertex = "0 0 0 0 1 0 0 0\n";
  const std::string three = "vertices 3\n" + vertex + vertex + vertex;
  // Each row pairs a text with a fragment its error must contain. The rows include a count too big
  // for 32 bits, a vertex with seven numbers, a nan, an index equal to the vertex count, a missing
  // triangle and data after the last one.
  const std::string cases[][2] = {
      {"", "header"},
      {"solid cube\n", "header"},
      {"longshot-mesh 2\n", "version 1"},
      {"longshot-mesh 1\nvertices x\n", "line 2: expected 'vertices"},
      {"longshot-mesh 1\nvertices 99999999999\n", "'vertices"},
      {"longshot-mesh 1\nvertices 2\n" + vertex, "vertex 1"},
      {"longshot-mesh 1\nvertices 1\n0 0 0 0 1 0 0\n", "vertex 0"},
      {"longshot-mesh 1\nvertices 1\n0 0 nan 0 1 0 0 0\n", "vertex 0"},
      {"longshot-mesh 1\n" + three + "triangles 1\n0 1 3\n", "below 3 for triangle 0"},
      {"longshot-mesh 1\n" + three + "triangles 1\n0 1 -2\n", "triangle 0"},
      {"longshot-mesh 1\n" + three + "triangles 2\n0 1 2\n", "triangle 1"},
      {"longshot-mesh 1\n" + three + "triangles 1\n0 1 2\n0 1 2\n", "end of the file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    // A new capture for each row, so an error logged for one text cannot satisfy the check of the
    // next.
    LogCapture log;
    EXPECT_FALSE(ParseModelFile(c[0], "broken.mesh"));
    EXPECT_TRUE(log.Contains("broken.mesh", LogType::Error));
    EXPECT_TRUE(log.Contains(c[1], LogType::Error));
  }
}

TEST(MeshCache, FindsPrimitivesByEitherNameAndLogsAMissingModelOnce) {
  ClearMeshCache();
  auto a = LoadMesh("Primitive/Sphere");
  ASSERT_TRUE(a);
  EXPECT_EQ(a, LoadMesh("Primitive/Sphere"));
  // "Cube" is a second name for the same primitive, whose mesh calls itself "Box".
  EXPECT_EQ(LoadMesh("Cube")->name, "Box");
  LogCapture log;
  EXPECT_EQ(LoadMesh("Models/NoSuchModel"), nullptr);
  EXPECT_EQ(LoadMesh("Models/NoSuchModel"), nullptr);
  int errors = 0;
  // Each comparison adds 0 or 1, so this counts the entries that mention the model. The second
  // lookup must also return null, but without logging again.
  for (auto& e : log.Entries()) errors += e.message.find("Models/NoSuchModel") != std::string::npos;
  EXPECT_EQ(errors, 1);
}

}  // namespace
}  // namespace eng

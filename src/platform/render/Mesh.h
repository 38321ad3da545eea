#pragma once
// CPU-side meshes: procedural primitives and meshes read from model files.
//
// A MeshData is plain, immutable once shared: components refer to it through a
// shared_ptr<const MeshData>; the renderer uploads it to the graphics device on
// first use and frees the device copy when the last reference is gone (see
// Renderer). Nothing here touches OpenGL, so all of it works headless.
//
// Winding: the three vertices of a front face turn so that cross(b - a, c - a)
// points along the outward normal (numerically). In our left-handed world
// (+X right, +Y up, +Z forward) that appears clockwise on screen, which is what
// the device sets as the front face.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
};

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 Center() const { return (min + max) * 0.5f; }
  glm::vec3 Extents() const { return (max - min) * 0.5f; }
};

struct MeshData {
  std::string name;
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles, three per face
  Bounds bounds;
  // A coarser version drawn instead when the mesh covers fewer than
  // `lowDetailBelowPixels` pixels of screen height (procedural primitives have one).
  std::shared_ptr<const MeshData> lowDetail;
  float lowDetailBelowPixels = 0.0f;

  void RecalculateBounds();
  std::size_t TriangleCount() const { return indices.size() / 3; }
};

// Procedural primitives, centred on the origin unless said otherwise. Sizes
// follow the usual engine defaults: a unit box, a sphere of diameter 1, a
// cylinder and a capsule 2 high and 1 across, a 10 x 10 plane facing +Y, a cone
// 1 high with its base at y = -0.5, a torus lying in the XZ plane.
MeshData MakeBox(const glm::vec3& size = glm::vec3(1.0f));
MeshData MakeSphere(float radius = 0.5f, int segments = 24, int rings = 16);
MeshData MakeCylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
MeshData MakeCapsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 8);
MeshData MakePlane(float width = 10.0f, float depth = 10.0f, int subdivisions = 1);
MeshData MakeTorus(float majorRadius = 0.5f, float minorRadius = 0.1f, int segments = 32, int sides = 12);
MeshData MakeCone(float radius = 0.5f, float height = 1.0f, int segments = 24);
// A flat ring (annulus) in the XY plane facing -Z, as a target face seen by a camera looking +Z.
MeshData MakeRing(float innerRadius = 0.3f, float outerRadius = 0.5f, int segments = 48);
// A 1 x 1 quad in the XY plane facing -Z.
MeshData MakeQuad();

// Model files (".mesh" under the assets folder), a text format of our own:
//   longshot-mesh 1
//   name <text>                      (optional)
//   vertices <N>
//   <px py pz nx ny nz u v>          N lines
//   triangles <M>
//   <i j k>                          M lines, indices below N
// Blank lines and lines starting with '#' are ignored. `source` names the file in
// error messages. Returns nullopt (logged, naming the file, line and what was
// expected) for malformed content.
std::optional<MeshData> ParseModelFile(const std::string& text, const std::string& source);
std::string WriteModelFile(const MeshData& mesh);

// Meshes by name, cached: "Primitive/Box", "Primitive/Sphere", "Primitive/Cylinder",
// "Primitive/Capsule", "Primitive/Plane", "Primitive/Torus", "Primitive/Ring",
// "Primitive/Cone", "Primitive/Quad" (the bare primitive names work too), or a
// resource path of a model file ("Models/Target"). Null (logged once per path)
// when nothing backs the name. Main thread only.
std::shared_ptr<const MeshData> LoadMesh(const std::string& name);
void ClearMeshCache();

}  // namespace eng

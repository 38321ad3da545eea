/*
 * Builds a Bullet shape from a mesh, either as a convex hull or as an exact triangle mesh. The
 * collider's own vertices come first; without them, one source function shared by all mesh
 * colliders is asked for the node's mesh. BuildShape checks the data, applies centre and scale to
 * each vertex, and then takes the convex or the triangle path. A failed check is logged and
 * returns false before any shape is handed out.
 */
#include "platform/physics/MeshCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/physics/BulletBridge.h"

#include <LinearMath/btConvexHullComputer.h>

namespace eng {
namespace {

using physics_detail::BuiltShape;
using physics_detail::ToBt;

// A local static is created at first use, so the source can be set from other static initialisers.
// It is empty until SetMeshSource runs.
MeshCollider::MeshSource& Source() {
  static MeshCollider::MeshSource source;
  return source;
}

// Vertex and index memory of a triangle mesh shape; Bullet only points into it.
struct TriangleStorage {
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  // Holds raw pointers into the two vectors above, so neither may grow or be replaced once this
  // exists.
  std::unique_ptr<btTriangleIndexVertexArray> arrays;
};

constexpr float kHullMargin = 0.04f;

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// Only stores the function; shapes that are already built stay as they are until their node is
// rebuilt.
void MeshCollider::SetMeshSource(MeshSource source) { Source() = std::move(source); }

void MeshCollider::SetConvex(bool convex) {
  if (convex_ == convex) return;
  convex_ = convex;
  ShapeChanged();
}

// The path matters only while the collider has no vertices of its own, as SourceMesh ignores it
// otherwise.
void MeshCollider::SetMeshPath(std::string path) {
  mesh_ = std::move(path);
  ShapeChanged();
}

// Both lists change before the single rebuild, so no shape is built from new vertices with old
// indices. Empty vertices hand over to the mesh source again. Indices are checked in BuildShape,
// not here.
void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  ShapeChanged();
}

void MeshCollider::VisitFields(FieldVisitor& v) {
  Collider::VisitFields(v);
  v.Field("convex", convex_);
  v.Field("mesh", mesh_);
  v.Field("vertices", vertices_);
  // The visitor sees the indices as signed numbers, through a copy that is converted back only
  // when reading.
  std::vector<int> indices(indices_.begin(), indices_.end());
  v.Field("indices", indices);
  if (v.IsReading()) {
    indices_.clear();
    for (int i : indices) {
      if (i < 0) {
        LogError("MeshCollider: negative index " + std::to_string(i) + " in field 'indices'; expected vertex numbers");
        // One bad index drops the whole list, since leaving out a single entry would regroup all
        // later triangles: 0, 1, -1 ends up empty.
        indices_.clear();
        break;
      }
      indices_.push_back(static_cast<std::uint32_t>(i));
    }
  }
}

// Null means that the own vertices are to be used, or that there is no source or it had no mesh.
std::shared_ptr<const CollisionMesh> MeshCollider::SourceMesh() const {
  if (!vertices_.empty() || !Source()) return nullptr;
  return Source()(*GetNode(), mesh_);
}

void MeshCollider::Start() {
  if (!IsInPhysics() || !vertices_.empty()) return;
  auto mesh = SourceMesh();
  if (!mesh || mesh->vertices.empty())
    LogError("MeshCollider on '" + GetNode()->GetPath() + "': no mesh (no own vertices and none from the mesh source" +
             (mesh_.empty() ? std::string(")") : " for '" + mesh_ + "')"));
}

bool MeshCollider::BuildShape(const glm::vec3& scale, BuiltShape& out) const {
  const std::string where = "MeshCollider on '" + GetNode()->GetPath() + "'";
  // This pointer keeps the source's mesh alive while the raw pointers below refer into it.
  // Vertices and indices come from the same place, never mixed.
  std::shared_ptr<const CollisionMesh> fromSource = SourceMesh();
  const std::vector<glm::vec3>* vertices = fromSource ? &fromSource->vertices : &vertices_;
  const std::vector<std::uint32_t>* indices = fromSource ? &fromSource->indices : &indices_;
  if (vertices->empty()) {
    // Before Start the mesh may still be on its way (Start reports it).
    if (HasStarted())
      LogError(where + ": no mesh (no own vertices and none from the mesh source" +
               (mesh_.empty() ? std::string(")") : " for '" + mesh_ + "')"));
    return false;
  }
  // A single NaN or infinity would spread into the bounds, the centroid and the finished shape.
  for (const glm::vec3& p : *vertices)
    if (!Finite(p)) {
      LogError(where + ": a vertex is not a finite number");
      return false;
    }
  const glm::vec3 center = GetCenter();

  if (convex_) {
    glm::vec3 lo(INFINITY), hi(-INFINITY), sum(0.0f);
    for (const glm::vec3& p : *vertices) {
      // The centre is added before scaling, so it is part of the points and must not be added to
      // the offset again.
      glm::vec3 q = (p + center) * scale;
      lo = glm::min(lo, q);
      hi = glm::max(hi, q);
      sum += q;
    }
    // The average of the vertices becomes the shape's origin. Two points at x 0 and 4 give 2; they
    // are stored as -2 and 2, and the offset of 2 puts them back.
    glm::vec3 centroid = sum / static_cast<float>(vertices->size());
    glm::vec3 half = glm::max(0.5f * (hi - lo), glm::vec3(1e-4f));
    out.innerRadius = std::min({half.x, half.y, half.z});
    std::vector<float> points;
    points.reserve(vertices->size() * 3);
    for (const glm::vec3& p : *vertices) {
      glm::vec3 q = (p + center) * scale - centroid;
      points.insert(points.end(), {q.x, q.y, q.z});
    }
    // Bullet's distance algorithms want a margin of a few hundredths; a hull grows
    // by its margin, so the hull is first shrunk by it and keeps its true size.
    btConvexHullComputer computer;
    // The last argument limits the shrink to a quarter of the hull's inner radius: 0.1 allows
    // 0.025 instead of 0.04. The result is the distance really used, and so the margin that
    // restores the size.
    float shrink = computer.compute(points.data(), 3 * static_cast<int>(sizeof(float)),
                                    static_cast<int>(vertices->size()), kHullMargin, 0.25f);
    auto hull = std::make_unique<btConvexHullShape>();
    // Fewer than four points enclose no volume.
    if (shrink > 0.0f && computer.vertices.size() >= 4) {
      // False puts off the bounding box update; one recalcLocalAabb after the last point replaces
      // an update per point.
      for (int i = 0; i < computer.vertices.size(); ++i) hull->addPoint(computer.vertices[i], false);
      hull->setMargin(shrink);
    } else {  // flat or degenerate: the points as they are, with a thin margin
      for (std::size_t i = 0; i < points.size(); i += 3)
        hull->addPoint(btVector3(points[i], points[i + 1], points[i + 2]), false);
      // These points were not shrunk, so the margin adds to the size and is kept small: an inner
      // radius of 0.0001 gives 0.000025.
      hull->setMargin(std::min(0.005f, 0.25f * out.innerRadius));
    }
    hull->recalcLocalAabb();
    out.shape = std::move(hull);
    out.offset = centroid;
    // The volume of the bounding box, not of the hull; it serves only as a weight.
    out.volume = 8.0f * half.x * half.y * half.z;
    return true;
  }

  if (indices->empty() || indices->size() % 3 != 0) {
    LogError(where + ": " + std::to_string(indices->size()) +
             " indices; a triangle mesh needs three per triangle (or set 'convex')");
    return false;
  }
  auto storage = std::make_shared<TriangleStorage>();
  storage->vertices.reserve(vertices->size() * 3);
  for (const glm::vec3& p : *vertices) {
    glm::vec3 q = (p + center) * scale;
    storage->vertices.insert(storage->vertices.end(), {q.x, q.y, q.z});
  }
  storage->indices.reserve(indices->size());
  for (std::uint32_t i : *indices) {
    // Bullet would read outside the vertex memory with such an index. With 4 vertices, 0 to 3 are
    // valid.
    if (i >= vertices->size()) {
      LogError(where + ": index " + std::to_string(i) + " is past the " + std::to_string(vertices->size()) +
               " vertices");
      return false;
    }
    storage->indices.push_back(static_cast<int>(i));
  }
  // Made last, when both vectors have their final size and memory. The strides are in bytes.
  storage->arrays = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(storage->indices.size() / 3), storage->indices.data(), 3 * static_cast<int>(sizeof(int)),
      static_cast<int>(vertices->size()), storage->vertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
  out.shape = std::make_unique<btBvhTriangleMeshShape>(storage->arrays.get(), true);
  // The shape does not own this memory, so whoever takes the shape must keep `storage` for as long
  // as the shape is in use.
  out.storage = storage;
  out.offset = glm::vec3(0.0f);
  // Inner radius and volume serve moving bodies, which a concave shape cannot join, so both stay
  // zero.
  out.innerRadius = 0.0f;
  out.volume = 0.0f;
  out.concave = true;
  return true;
}

}  // namespace eng

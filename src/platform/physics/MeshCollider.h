#pragma once
// A collider from a triangle mesh: a static triangle mesh (concave, for level
// geometry and static props) or, with `convex`, the convex hull of the mesh's
// vertices (the only kind that can be part of a dynamic Rigidbody).
//
// The mesh comes from the component's own `vertices` / `indices` (node-local
// units; three indices per triangle; a convex hull needs only vertices). When
// those are empty, the collider asks the mesh source, a hook the renderer installs
// to hand over the mesh of the node (its mesh component, or the mesh resource
// named by `mesh`). A collider with no usable mesh takes no part in physics; an
// error naming its node is logged when it starts (so code may add the component
// and then set the mesh) or, after that, whenever its mesh is changed.
//
// A concave mesh on a node with a Rigidbody moves with the body but does not
// shape it (Bullet cannot simulate a dynamic concave body).
//
// Give floors that bodies rest on box colliders, not concave meshes: Bullet's
// triangles have no thickness, and boxes and hulls resting on them tip over, and
// small ones that hit them at speed sink through (measured: most of 200 falling
// 0.1-unit boxes), with continuous collision or without. Spheres and capsules
// rest on them well. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/Collider.h"

namespace eng {

struct CollisionMesh {
  std::vector<glm::vec3> vertices;
  std::vector<std::uint32_t> indices;
};

class MeshCollider final : public Collider {
 public:
  // Returns the mesh for a node (null when it has none). `meshPath` is the
  // collider's `mesh` field, possibly empty.
  using MeshSource = std::function<std::shared_ptr<const CollisionMesh>(const Node& node, const std::string& meshPath)>;
  // Installs the hook (null removes it). Main thread, before colliders are enabled.
  static void SetMeshSource(MeshSource source);

  bool IsConvex() const { return convex_; }
  void SetConvex(bool convex);
  const std::string& GetMeshPath() const { return mesh_; }
  void SetMeshPath(std::string path);
  // Replaces the own mesh; an empty mesh falls back to the mesh source.
  void SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices);
  const std::vector<glm::vec3>& GetVertices() const { return vertices_; }
  const std::vector<std::uint32_t>& GetIndices() const { return indices_; }

  void VisitFields(FieldVisitor& v) override;
  bool BuildShape(const glm::vec3& scale, physics_detail::BuiltShape& out) const override;

 protected:
  void Start() override;

 private:
  // The own mesh, else the mesh source's; null when there is none.
  std::shared_ptr<const CollisionMesh> SourceMesh() const;

  bool convex_ = false;
  std::string mesh_;
  std::vector<glm::vec3> vertices_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace eng

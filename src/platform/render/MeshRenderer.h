#pragma once
// Draws a mesh with a material at its node's world transform, for every camera
// whose culling mask includes the node's layer. Repeated meshes with the same
// material state (mesh, texture, lit, blend, sides) are drawn instanced in one
// call; colours may differ per instance.
//
// The component holds CPU-side data only (the shared mesh, the material values);
// the renderer uploads and frees GPU copies. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Mesh.h"

namespace eng {

struct Material {
  glm::vec4 color{1.0f};
  std::string texture;  // resource path or sprite name of an image; "" = white
  bool lit = true;
  BlendMode blend = BlendMode::Opaque;
  bool doubleSided = false;
};

class MeshRenderer : public Component {
 public:
  // Resource name of the mesh (see LoadMesh); resolved when the component wakes
  // and whenever it is set through SetMeshName.
  std::string meshName = "Primitive/Box";
  Material material;

  void VisitFields(FieldVisitor& v) override;

  void SetMeshName(const std::string& name);
  void SetMesh(std::shared_ptr<const MeshData> mesh);
  const std::shared_ptr<const MeshData>& GetMesh() const { return mesh_; }

  // Enabled renderers of the current world.
  static std::vector<MeshRenderer*> AllEnabled();
  static const std::vector<MeshRenderer*>& Registry();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<const MeshData> mesh_;
  std::string resolvedName_;
};

// The scene's directional light: its node's forward (+Z) is the way the light
// travels. The first enabled one is used; without one a default light shines
// down and forward.
class DirectionalLight : public Component {
 public:
  glm::vec4 color{1.0f, 0.96f, 0.9f, 1.0f};
  float intensity = 1.0f;
  glm::vec4 ambientColor{0.32f, 0.34f, 0.38f, 1.0f};

  void VisitFields(FieldVisitor& v) override;
  static DirectionalLight* Active();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng

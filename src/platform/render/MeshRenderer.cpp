/*
 * Keeps the lists of enabled mesh renderers and directional lights that drawing code can query,
 * and ties a renderer's mesh name to its loaded mesh. Components enter a list in OnEnable and
 * leave it in OnDisable; the lists hold plain pointers and own nothing. They span worlds, so
 * AllEnabled and Active filter by the current one.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace eng {

namespace {

std::vector<MeshRenderer*>& Renderers() {
  static std::vector<MeshRenderer*> list;
  return list;
}

std::vector<DirectionalLight*>& Lights() {
  static std::vector<DirectionalLight*> list;
  return list;
}

template <typename T>
void Erase(std::vector<T*>& list, T* item) {
  // Keeps the order of the remaining items, on which the choice of the active light depends. An
  // item not in the list is ignored.
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

void MeshRenderer::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("mesh", meshName);
  v.Field("color", material.color);
  v.Field("texture", material.texture);
  v.Field("lit", material.lit);
  v.Field("blend", material.blend);
  v.Field("doubleSided", material.doubleSided);
}

void MeshRenderer::SetMeshName(const std::string& name) {
  meshName = name;
  // Recorded even when loading yields null, so OnEnable does not try the same name again.
  resolvedName_ = name;
  mesh_ = name.empty() ? nullptr : LoadMesh(name);
}

void MeshRenderer::SetMesh(std::shared_ptr<const MeshData> mesh) {
  mesh_ = std::move(mesh);
  // Both names are set together; otherwise OnEnable would see a difference and replace the given
  // mesh with one loaded by name.
  resolvedName_ = meshName = mesh_ ? mesh_->name : std::string();
}

void MeshRenderer::Awake() {
  // A mesh assigned before waking is kept.
  if (!mesh_ && !meshName.empty()) SetMeshName(meshName);
}

void MeshRenderer::OnEnable() {
  // A mesh name changed through the field after waking is picked up here too.
  if (meshName != resolvedName_) SetMeshName(meshName);
  Renderers().push_back(this);
}

void MeshRenderer::OnDisable() { Erase(Renderers(), this); }

const std::vector<MeshRenderer*>& MeshRenderer::Registry() { return Renderers(); }

std::vector<MeshRenderer*> MeshRenderer::AllEnabled() {
  std::vector<MeshRenderer*> out;
  World* world = World::Current();
  for (MeshRenderer* r : Renderers())
    if (r->GetNode()->GetWorld() == world) out.push_back(r);
  return out;
}

void DirectionalLight::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("color", color);
  v.Field("intensity", intensity);
  v.Field("ambientColor", ambientColor);
}

void DirectionalLight::OnEnable() { Lights().push_back(this); }
void DirectionalLight::OnDisable() { Erase(Lights(), this); }

// The light enabled earliest wins. Disabling and enabling it again puts it behind the others.
DirectionalLight* DirectionalLight::Active() {
  World* world = World::Current();
  for (DirectionalLight* l : Lights())
    if (l->GetNode()->GetWorld() == world) return l;
  return nullptr;
}

void RegisterRenderComponents() {
  ComponentRegistry::Register<Camera>("Camera");
  ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
  ComponentRegistry::Register<DirectionalLight>("DirectionalLight");
}

}  // namespace eng

#pragma once
// Nodes: the scene tree. A node has a name, tag, layer, an own active flag, a
// parent and ordered children, a local transform (position, rotation as a
// quaternion, scale) and components. The world transform is computed on demand
// and cached.
//
// Ownership: a scene owns its top-level nodes, a node owns its children and its
// components. Nodes are created through World::CreateNode / Node::CreateChild and
// destroyed through World::Destroy (deferred to the end of the frame). Code that
// walks a tree while calling out (activation, broadcasts) walks a snapshot, so
// callbacks may add, reparent or destroy nodes safely. Main thread only.
//
// Conventions: +Y up, +Z forward, +X right. Euler angles are degrees, applied
// Z, then X, then Y, and read back in the 0..360 form (-25 reads 335).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace eng {

class Scene;
class World;

glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& q);  // each in [0, 360)
float NormalizeAngle360(float degrees);

class Node final : public Object {
 public:
  ~Node() override;

  // --- identity ---
  const std::string& GetName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& GetTag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int GetLayer() const { return layer_; }  // 0..31
  void SetLayer(int layer);
  World* GetWorld() const { return world_; }
  // A node of a tree being built from data: its components do not wake yet.
  bool IsPrototype() const { return isPrototype_; }
  Scene* GetScene() const { return scene_; }

  // --- activity ---
  bool IsActiveSelf() const { return activeSelf_; }
  bool IsActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // --- hierarchy ---
  Node* GetParent() const { return parent_; }
  Node* GetRoot();
  std::size_t GetChildCount() const { return children_.size(); }
  Node* GetChild(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
  // Moves this node under `parent` (null: top level of its scene). With
  // `keepWorldPose` the world position, rotation and scale stay as they were.
  void SetParent(Node* parent, bool keepWorldPose = true);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(parent_ ? parent_->children_.size() : 1 << 30)); }
  bool IsChildOf(const Node* ancestor) const;  // true for itself too
  Node* CreateChild(std::string name);
  // A direct child by name, or a descendant by a path of names "a/b/c".
  Node* Find(std::string_view path) const;
  // First node of this exact name in the subtree, depth-first pre-order, itself included.
  Node* FindInSubtree(std::string_view name);
  // "Root/Child/Leaf".
  std::string GetPath() const;

  // --- local transform ---
  const glm::vec3& GetLocalPosition() const { return localPosition_; }
  const glm::quat& GetLocalRotation() const { return localRotation_; }
  const glm::vec3& GetLocalScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& q);
  void SetLocalScale(const glm::vec3& s);
  glm::vec3 GetLocalEulerAngles() const { return EulerFromQuat(localRotation_); }
  void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

  // --- world transform ---
  glm::vec3 GetPosition() const;
  glm::quat GetRotation() const;
  glm::vec3 GetEulerAngles() const { return EulerFromQuat(GetRotation()); }
  glm::vec3 GetLossyScale() const;
  void SetPosition(const glm::vec3& p);
  void SetRotation(const glm::quat& q);
  void SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
  const glm::mat4& GetLocalToWorldMatrix() const;
  glm::mat4 GetWorldToLocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
  glm::vec3 Forward() const { return GetRotation() * glm::vec3(0, 0, 1); }
  glm::vec3 Right() const { return GetRotation() * glm::vec3(1, 0, 0); }
  glm::vec3 Up() const { return GetRotation() * glm::vec3(0, 1, 0); }
  void Translate(const glm::vec3& d, bool worldSpace = false);
  void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
  void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
  // Increases whenever this node's world transform may have changed.
  std::uint64_t TransformVersion() const { return transformVersion_; }
  // Increases whenever any node's transform may have changed (a cheap "did
  // anything move" test for systems that mirror transforms).
  static std::uint64_t AnyTransformVersion();

  // --- components ---
  template <typename T>
  T* AddComponent() {
    auto c = std::make_unique<T>();
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
  }
  // By registered type name; null (and a logged error) when unknown.
  Component* AddComponentByName(std::string_view typeName);
  Component* AttachComponent(std::unique_ptr<Component> c);
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) return t;
    return nullptr;
  }
  template <typename T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) out.push_back(t);
  }
  // This node first, then its subtree depth-first pre-order.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents(out);
    for (auto& ch : children_) ch->GetComponentsInChildren(out, includeInactive);
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
  }
  // This node, then its ancestors.
  template <typename T>
  T* GetComponentInParent() const {
    for (const Node* n = this; n; n = n->parent_)
      if (T* t = n->GetComponent<T>()) return t;
    return nullptr;
  }

  // Calls OnMessage(message) on every component of this node (and with
  // `includeChildren` of its subtree). Returns the number that handled it.
  int SendMessage(std::string_view message, bool includeChildren = false);

  // Keeps this top-level node (and its subtree) when single scene loads replace scenes.
  void SetDontDestroyOnLoad();

 private:
  friend class World;
  friend class Scene;
  friend struct TreeBuildAccess;
  Node(World* world, std::string name);

  void MarkTransformDirty();
  void UpdateActiveInHierarchy(std::vector<Component*>& enabled, std::vector<Component*>& disabled);
  void SetSceneRecursive(Scene* scene);
  std::unique_ptr<Node> DetachFromParent();

  World* world_;
  Scene* scene_ = nullptr;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool isPrototype_ = false;  // template prototype: never woken, never updated
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;

  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  mutable glm::mat4 localToWorld_{1.0f};
  mutable bool worldDirty_ = true;
  std::uint64_t transformVersion_ = 1;
};

}  // namespace eng

/*
 * Implements the node tree: parenting, active state, transforms and attached components. A node
 * owns its children and components, while a node without a parent is owned by its scene's roots_.
 * Local poses are stored, and the world matrix is a cache that MarkTransformDirty invalidates for
 * a whole subtree and GetLocalToWorldMatrix rebuilds on demand. Changes of activity first update
 * the flags in the subtree and then notify the world, except on prototypes.
 */
#include "platform/core/Node.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace eng {

// Maps finite angles into 0 up to but not including 360: -90 becomes 270 and 725 becomes 5.
float NormalizeAngle360(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a < 0) a += 360.0f;
  if (a >= 360.0f - 1e-4f) a = 0.0f;  // 359.99996 from rounding reads 0
  return a;
}

glm::quat QuatFromEuler(const glm::vec3& d) {
  glm::vec3 r = glm::radians(d);
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // The rightmost factor acts first: z, then x, then y, about fixed axes. EulerFromQuat relies on
  // this order.
  return glm::normalize(qy * qx * qz);
}

glm::vec3 EulerFromQuat(const glm::quat& q) {
  // R = Ry * Rx * Rz; m[c][r] in glm's column-major indexing.
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  float m12 = m[2][1];
  float x, y, z;
  // m12 is -sin(x). Within about 0.26 degrees of straight up or down, y and z turn about the same
  // axis and can't be told apart, so the other branch gives the whole turn to y and sets z to 0.
  if (std::fabs(m12) < 0.99999f) {
    x = std::asin(-m12);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    x = m12 < 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {NormalizeAngle360(glm::degrees(x)), NormalizeAngle360(glm::degrees(y)), NormalizeAngle360(glm::degrees(z))};
}

Node::Node(World* world, std::string name) : world_(world), name_(std::move(name)) {}

Node::~Node() {
  // Children and components go with the node; the world has already run their
  // destruction hooks unless the whole world is being torn down.
  components_.clear();
  children_.clear();
}

void Node::SetLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

Node* Node::GetRoot() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}

void Node::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  std::vector<Component*> enabled, disabled;
  // Under an inactive parent the effective state does not change, so both lists stay empty.
  UpdateActiveInHierarchy(enabled, disabled);
  if (!world_ || isPrototype_) return;
  // A component may be destroyed by the calls made for earlier ones. Its handle then tests false,
  // where a raw pointer would dangle.
  std::vector<Handle<Component>> d(disabled.begin(), disabled.end()), e(enabled.begin(), enabled.end());
  for (auto& c : d)
    if (c) world_->DisableComponent(c.Get());
  for (auto& c : e)
    if (c) world_->ActivateComponent(c.Get());
}

void Node::UpdateActiveInHierarchy(std::vector<Component*>& enabled, std::vector<Component*>& disabled) {
  // Parents are updated before their children, so the parent's flag is already current when it is
  // read here.
  bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    for (auto& c : components_) (now ? enabled : disabled).push_back(c.get());
  }
  for (auto& ch : children_) ch->UpdateActiveInHierarchy(enabled, disabled);
}

void Node::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& ch : children_) ch->SetSceneRecursive(scene);
}

// Takes the node out of its owner's list and passes ownership to the caller, who must store it or
// the node is destroyed. parent_ and scene_ still hold the old values afterwards. A node without a
// parent must have a scene.
std::unique_ptr<Node> Node::DetachFromParent() {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
  // Ownership moves out before erase, which would otherwise destroy the node.
  std::unique_ptr<Node> self = std::move(*it);
  list.erase(it);
  return self;
}

void Node::SetParent(Node* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  // IsChildOf also accepts the node itself, so self-parenting is refused too. A cycle would make
  // the recursive walks endless.
  if (parent && parent->IsChildOf(this)) {
    LogError("SetParent: '" + parent->GetPath() + "' is inside '" + GetPath() + "'; ignored");
    return;
  }
  // The world pose has to be read while parent_ still names the old parent.
  glm::vec3 wp = GetPosition();
  glm::quat wr = GetRotation();
  glm::vec3 ws = GetLossyScale();
  std::unique_ptr<Node> self = DetachFromParent();
  parent_ = parent;
  // Together with the next line: a node moved to the top level stays in its own scene, persistent
  // or not, and one without a scene goes to the active scene.
  Scene* scene = parent ? parent->scene_ : (scene_ && !scene_->persistent_ ? scene_ : world_->GetActiveScene());
  if (!parent && scene_ && scene_->persistent_) scene = scene_;
  (parent ? parent->children_ : scene->roots_).push_back(std::move(self));
  SetSceneRecursive(scene);
  if (keepWorldPose) {
    if (parent) {
      glm::quat pr = parent->GetRotation();
      glm::vec3 ps = parent->GetLossyScale();
      localRotation_ = glm::normalize(glm::inverse(pr) * wr);
      localPosition_ = parent->InverseTransformPoint(wp);
      // World scale 3 under parent scale 2 gives local 1.5. A zero parent scale can't be undone,
      // so that axis becomes 0 instead of dividing by zero.
      localScale_ = glm::vec3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
    } else {
      localPosition_ = wp;
      localRotation_ = wr;
      localScale_ = ws;
    }
  }
  // Needed even when the local pose is kept, because the world matrix now depends on another
  // parent.
  MarkTransformDirty();
  std::vector<Component*> enabled, disabled;
  // The new parent may differ in activity, which can switch this subtree on or off.
  UpdateActiveInHierarchy(enabled, disabled);
  if (!isPrototype_) {
    std::vector<Handle<Component>> d(disabled.begin(), disabled.end()), e(enabled.begin(), enabled.end());
    for (auto& c : d)
      if (c) world_->DisableComponent(c.Get());
    for (auto& c : e)
      if (c) world_->ActivateComponent(c.Get());
  }
}

int Node::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Node::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  int cur = GetSiblingIndex();
  // The index is the final position, counted after removal: in A, B, C, moving A to 1 gives B, A,
  // C. Values past the end mean last.
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (cur == index) return;
  auto self = std::move(list[cur]);
  list.erase(list.begin() + cur);
  list.insert(list.begin() + index, std::move(self));
}

bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* n = this; n; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

Node* Node::CreateChild(std::string name) { return world_->CreateNode(std::move(name), this); }

// Walks one name per slash, starting at the children. The first child with a matching name is
// taken without backtracking, so a same-named sibling further on is not tried. An empty path gives
// null.
Node* Node::Find(std::string_view path) const {
  const Node* cur = this;
  while (!path.empty() && cur) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Node* next = nullptr;
    for (auto& ch : cur->children_)
      if (ch->name_ == part) {
        next = ch.get();
        break;
      }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Node*>(cur == this ? nullptr : cur);
}

// Depth first, and this node itself can be the result.
Node* Node::FindInSubtree(std::string_view name) {
  if (name_ == name) return this;
  for (auto& ch : children_)
    if (Node* n = ch->FindInSubtree(name)) return n;
  return nullptr;
}

std::string Node::GetPath() const { return parent_ ? parent_->GetPath() + "/" + name_ : name_; }

namespace {
std::uint64_t g_anyTransformVersion = 1;
}

std::uint64_t Node::AnyTransformVersion() { return g_anyTransformVersion; }

void Node::MarkTransformDirty() {
  // The global counter lets a caller detect a change in any node with one comparison;
  // transformVersion_ does the same for one node.
  ++g_anyTransformVersion;
  worldDirty_ = true;
  ++transformVersion_;
  // Descendants' world matrices include this one. The walk doesn't stop at nodes already dirty, so
  // their versions advance too.
  for (auto& ch : children_) ch->MarkTransformDirty();
}

void Node::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  MarkTransformDirty();
}

void Node::SetLocalRotation(const glm::quat& q) {
  localRotation_ = glm::normalize(q);
  MarkTransformDirty();
}

void Node::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  MarkTransformDirty();
}

const glm::mat4& Node::GetLocalToWorldMatrix() const {
  if (worldDirty_) {
    // Applied right to left: scale, rotate, translate. The call on the parent below refreshes
    // stale ancestors before their matrices are used.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    localToWorld_ = parent_ ? parent_->GetLocalToWorldMatrix() * local : local;
    worldDirty_ = false;
  }
  return localToWorld_;
}

glm::mat4 Node::GetWorldToLocalMatrix() const { return glm::inverse(GetLocalToWorldMatrix()); }

glm::vec3 Node::GetPosition() const { return glm::vec3(GetLocalToWorldMatrix()[3]); }

glm::quat Node::GetRotation() const {
  // Composed from quaternions instead of taken from the matrix, whose axes also contain scale.
  return parent_ ? glm::normalize(parent_->GetRotation() * localRotation_) : localRotation_;
}

// A plain product per axis, which leaves out the shear that a rotated child of an unevenly scaled
// parent gets in its matrix.
glm::vec3 Node::GetLossyScale() const { return parent_ ? parent_->GetLossyScale() * localScale_ : localScale_; }

void Node::SetPosition(const glm::vec3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Node::SetRotation(const glm::quat& q) {
  // World rotation is parent * local, so the parent's inverse goes on the left.
  SetLocalRotation(parent_ ? glm::inverse(parent_->GetRotation()) * q : q);
}

glm::vec3 Node::TransformPoint(const glm::vec3& p) const { return glm::vec3(GetLocalToWorldMatrix() * glm::vec4(p, 1)); }

glm::vec3 Node::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(GetWorldToLocalMatrix() * glm::vec4(p, 1));
}

// Uses rotation only, so position and scale have no effect and the length is kept.
glm::vec3 Node::TransformDirection(const glm::vec3& d) const { return GetRotation() * d; }

glm::vec3 Node::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(GetRotation()) * d; }

void Node::Translate(const glm::vec3& d, bool worldSpace) {
  // A local step follows this node's own axes; SetPosition then converts the result into the
  // parent's space.
  SetPosition(GetPosition() + (worldSpace ? d : TransformDirection(d)));
}

void Node::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
  glm::quat r = QuatFromEuler(eulerDegrees);
  // Multiplying on the left turns about world axes, on the right about the node's own.
  if (worldSpace)
    SetRotation(r * GetRotation());
  else
    SetLocalRotation(localRotation_ * r);
}

void Node::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  glm::vec3 f = target - GetPosition();
  // A target closer than about 1e-6 gives no usable direction, so the rotation stays as it is.
  if (glm::dot(f, f) < 1e-12f) return;
  f = glm::normalize(f);
  glm::vec3 up = worldUp;
  // With f within about 0.8 degrees of the up axis, the cross product below would be close to
  // zero, so the z axis takes over as up.
  if (std::fabs(glm::dot(f, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
  glm::vec3 r = glm::normalize(glm::cross(up, f));
  // f and r are perpendicular unit vectors, so u needs no normalizing.
  glm::vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  SetRotation(glm::quat_cast(m));
}

Component* Node::AddComponentByName(std::string_view typeName) {
  auto c = ComponentRegistry::Create(typeName);
  if (!c) {
    LogError("unknown component type '" + std::string(typeName) + "' on node '" + GetPath() + "'");
    return nullptr;
  }
  return AttachComponent(std::move(c));
}

Component* Node::AttachComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // The owner link and ownership are in place before the world hears of the component, and
  // registration comes before activation.
  raw->node_ = this;
  components_.push_back(std::move(c));
  if (world_ && !isPrototype_) {
    world_->RegisterComponent(raw);
    world_->ActivateComponent(raw);
  }
  return raw;
}

int Node::SendMessage(std::string_view message, bool includeChildren) {
  std::vector<Handle<Component>> targets;
  std::vector<Component*> raw;
  if (includeChildren)
    GetComponentsInChildren(raw, true);
  else
    GetComponents(raw);
  // Targets are fixed before the first call, and the handles skip components destroyed by earlier
  // handlers. Inactive nodes' components are not filtered out here.
  targets.assign(raw.begin(), raw.end());
  int handled = 0;
  for (auto& c : targets)
    if (c && c->OnMessage(message)) ++handled;
  return handled;
}

void Node::SetDontDestroyOnLoad() {
  if (parent_) {
    LogWarning("SetDontDestroyOnLoad works on top-level nodes only; '" + GetPath() + "' is a child");
    return;
  }
  Scene* target = world_->PersistentScene();
  // Without this return, a repeated call would move the node to the end of the roots.
  if (scene_ == target) return;
  // Must come before SetSceneRecursive, since detaching looks the node up in the roots of its
  // current scene_.
  auto self = DetachFromParent();
  target->roots_.push_back(std::move(self));
  SetSceneRecursive(target);
}

}  // namespace eng

/*
 * Builds tweens that read and write a node's position, scale or rotation. The public functions
 * supply a getter and a setter to NodeTween, which wraps both in a handle check and makes the node
 * the tween's target. KillTweensOf later hands that same node to the tween manager to end them.
 */
#include "platform/core/NodeTweens.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Node.h"

namespace eng {

namespace {

// Getter and setter reach the node only through a checked handle.
template <typename T, typename Get, typename Set>
Tween NodeTween(const char* what, Node* node, const T& to, float duration, Get get, Set set) {
  if (!node) {
    LogError(std::string(what) + ": no node to tween");
    return Tween();
  }
  Handle<Node> h(node);
  // The closures hold a handle instead of the raw pointer because they can run after this call has
  // returned, when the node may be gone. A dead node reads as T{} and writes to it are dropped.
  Tween t = TweenValue<T>([h, get]() -> T { return h ? get(*h) : T{}; },
                          [h, set](const T& v) {
                            if (Node* n = h.Get()) set(*n, v);
                          },
                          to, duration);
  // Without this target, KillTweensOf could not match the tween to its node.
  t.SetTarget(Handle<Object>(node));
  return t;
}

}  // namespace

// The goal is a world position applied through SetPosition, so it stays put even if a parent moves
// during the tween.
Tween TweenPosition(Node* node, const glm::vec3& to, float duration) {
  return NodeTween<glm::vec3>(
      "TweenPosition", node, to, duration, [](Node& n) { return n.GetPosition(); },
      [](Node& n, const glm::vec3& v) { n.SetPosition(v); });
}

Tween TweenLocalPosition(Node* node, const glm::vec3& to, float duration) {
  return NodeTween<glm::vec3>(
      "TweenLocalPosition", node, to, duration, [](Node& n) { return n.GetLocalPosition(); },
      [](Node& n, const glm::vec3& v) { n.SetLocalPosition(v); });
}

namespace {
// The axis is a template argument so that the lambdas can index with it without capturing
// anything.
template <int Axis>
Tween LocalAxis(const char* what, Node* node, float to, float duration) {
  return NodeTween<float>(
      what, node, to, duration, [](Node& n) { return n.GetLocalPosition()[Axis]; },
      [](Node& n, const float& v) {
        // The position is read afresh on each write, so changes made elsewhere to the other two
        // axes survive. With Axis 1 and v 5, (2, 3, 4) becomes (2, 5, 4).
        glm::vec3 p = n.GetLocalPosition();
        p[Axis] = v;
        n.SetLocalPosition(p);
      });
}
}  // namespace

Tween TweenLocalPositionX(Node* node, float to, float duration) {
  return LocalAxis<0>("TweenLocalPositionX", node, to, duration);
}
Tween TweenLocalPositionY(Node* node, float to, float duration) {
  return LocalAxis<1>("TweenLocalPositionY", node, to, duration);
}
Tween TweenLocalPositionZ(Node* node, float to, float duration) {
  return LocalAxis<2>("TweenLocalPositionZ", node, to, duration);
}

Tween TweenLocalScale(Node* node, const glm::vec3& to, float duration) {
  return NodeTween<glm::vec3>(
      "TweenLocalScale", node, to, duration, [](Node& n) { return n.GetLocalScale(); },
      [](Node& n, const glm::vec3& v) { n.SetLocalScale(v); });
}

Tween TweenLocalScale(Node* node, float uniform, float duration) {
  return TweenLocalScale(node, glm::vec3(uniform), duration);
}

Tween TweenRotation(Node* node, const glm::quat& to, float duration) {
  return NodeTween<glm::quat>(
      "TweenRotation", node, to, duration, [](Node& n) { return n.GetRotation(); },
      [](Node& n, const glm::quat& q) { n.SetRotation(q); });
}

// The angles become a quaternion before the tween starts, so extra turns are lost: 370 degrees
// about one axis ends like 10.
Tween TweenRotation(Node* node, const glm::vec3& eulerDegrees, float duration) {
  return TweenRotation(node, QuatFromEuler(eulerDegrees), duration);
}

Tween TweenLocalRotation(Node* node, const glm::quat& to, float duration) {
  return NodeTween<glm::quat>(
      "TweenLocalRotation", node, to, duration, [](Node& n) { return n.GetLocalRotation(); },
      [](Node& n, const glm::quat& q) { n.SetLocalRotation(q); });
}

Tween TweenLocalRotation(Node* node, const glm::vec3& eulerDegrees, float duration) {
  return TweenLocalRotation(node, QuatFromEuler(eulerDegrees), duration);
}

int KillTweensOf(const Node* node, bool complete) { return TweenManager::Current().KillTarget(node, complete); }

}  // namespace eng

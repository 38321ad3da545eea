#pragma once
// Tweens of node transforms. Each targets the node: once the node is destroyed
// the tween is dropped silently (no callbacks, the node is never touched again).
// A null node logs an error and gives an empty Tween (every call on it a no-op).
// Rotations are slerped along the shorter way; Euler targets are degrees.
// Main thread only; see Tween.h for timing.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Tween.h"

namespace eng {

class Node;

Tween TweenPosition(Node* node, const glm::vec3& to, float duration);
Tween TweenLocalPosition(Node* node, const glm::vec3& to, float duration);
// One axis of the local position; the other two stay free for other code.
Tween TweenLocalPositionX(Node* node, float to, float duration);
Tween TweenLocalPositionY(Node* node, float to, float duration);
Tween TweenLocalPositionZ(Node* node, float to, float duration);
Tween TweenLocalScale(Node* node, const glm::vec3& to, float duration);
Tween TweenLocalScale(Node* node, float uniform, float duration);
Tween TweenRotation(Node* node, const glm::quat& to, float duration);
Tween TweenRotation(Node* node, const glm::vec3& eulerDegrees, float duration);
Tween TweenLocalRotation(Node* node, const glm::quat& to, float duration);
Tween TweenLocalRotation(Node* node, const glm::vec3& eulerDegrees, float duration);

// Kills every tween targeting `node` (not those inside sequences).
int KillTweensOf(const Node* node, bool complete = false);

}  // namespace eng

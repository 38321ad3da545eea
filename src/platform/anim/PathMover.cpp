/*
 * Moves a node along a polyline by keeping one travelled distance and turning it into a position.
 * Awake and SetWaypoints go through Rebuild, which prepares the points and their running
 * distances, then Restart puts the node at the start. From then on Update calls Advance, which
 * wraps or clamps the distance by mode, and Place writes the position and optional facing.
 */
#include "platform/anim/PathMover.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"

namespace eng {

void PathMover::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("waypoints", waypoints);
  v.Field("worldSpace", worldSpace);
  v.Field("mode", mode);
  v.Field("speed", speed);
  v.Field("baseSpeed", baseSpeed);
  v.Field("faceDirection", faceDirection);
}

void PathMover::Awake() {
  awake_ = true;
  if (!std::isfinite(speed)) {
    LogError("PathMover on '" + GetNode()->GetPath() + "': speed: expected a number (0 used)");
    speed = 0.0f;
  }
  // Runs after speed has been repaired, so the fallback is finite. The default of -1 takes this
  // path.
  if (!std::isfinite(baseSpeed) || baseSpeed < 0.0f) baseSpeed = speed;
  // Must come before Rebuild, which already places the node relative to origin_.
  origin_ = GetNode()->GetLocalPosition();
  Rebuild();
}

void PathMover::SetWaypoints(std::vector<glm::vec3> points) {
  waypoints = std::move(points);
  // Before waking, the points are just stored: origin_ is not known yet, and Awake will build the
  // path.
  if (awake_) Rebuild();
}

void PathMover::Restart() {
  travelled_ = 0.0;
  finished_ = false;
  if (!points_.empty()) Place();
}

void PathMover::Rebuild() {
  if (mode == "loop") mode_ = Mode::Loop;
  else if (mode == "pingPong") mode_ = Mode::PingPong;
  else if (mode == "once") mode_ = Mode::Once;
  else {
    LogError("PathMover on '" + GetNode()->GetPath() + "': mode: expected \"loop\", \"pingPong\" or \"once\", found \"" +
             mode + "\" (loop used)");
    // The field is corrected too, so later rebuilds do not log the same mistake again.
    mode = "loop";
    mode_ = Mode::Loop;
  }
  points_ = waypoints;
  // Closing the path makes the way home an ordinary segment: a unit square gets five points with
  // distances 0, 1, 2, 3, 4.
  if (mode_ == Mode::Loop && points_.size() > 1) points_.push_back(points_.front());
  cumulative_.assign(points_.size(), 0.0f);
  for (std::size_t i = 1; i < points_.size(); ++i)
    cumulative_[i] = cumulative_[i - 1] + glm::length(points_[i] - points_[i - 1]);
  Restart();
}

float PathMover::GetDistance() const {
  float length = PathLength();
  // Folds the way back onto the path: with length 10 and 13 travelled, the node is at distance 7.
  if (mode_ == Mode::PingPong && travelled_ > length) return static_cast<float>(2.0 * length - travelled_);
  return static_cast<float>(travelled_);
}

bool PathMover::IsReturning() const { return mode_ == Mode::PingPong && travelled_ > PathLength(); }

glm::vec3 PathMover::PointAt(float distance) const {
  if (points_.empty()) return glm::vec3(0.0f);
  if (distance <= 0.0f || points_.size() == 1) return points_.front();
  if (distance >= cumulative_.back()) return points_.back();
  // The checks above leave a distance strictly inside the path, so i has a point on both sides.
  // For distances {0, 4, 10} and distance 7, i = 2 and u = 0.5.
  std::size_t i = static_cast<std::size_t>(std::upper_bound(cumulative_.begin(), cumulative_.end(), distance) -
                                           cumulative_.begin());
  float span = cumulative_[i] - cumulative_[i - 1];
  float u = span > 0.0f ? (distance - cumulative_[i - 1]) / span : 1.0f;
  return points_[i - 1] + (points_[i] - points_[i - 1]) * u;
}

void PathMover::Place() {
  Node* n = GetNode();
  float d = GetDistance();
  glm::vec3 p = PointAt(d);
  if (worldSpace) n->SetPosition(p);
  else n->SetLocalPosition(origin_ + p);
  if (!faceDirection) return;
  // The way it goes now (not the frame's net move, which may span a turn).
  constexpr float kLook = 1e-3f;
  float length = PathLength();
  bool back = IsReturning();
  float ahead = back ? d - kLook : d + kLook;
  // Past either end there is no point ahead to sample, so the direction comes from the point just
  // behind.
  glm::vec3 dir = ahead >= 0.0f && ahead <= length ? PointAt(ahead) - p : p - PointAt(back ? d + kLook : d - kLook);
  if (glm::dot(dir, dir) < 1e-12f) return;
  if (!worldSpace && n->GetParent()) dir = n->GetParent()->TransformDirection(dir);
  n->LookAt(n->GetPosition() + dir);
}

void PathMover::Advance(float dt) {
  float length = PathLength();
  // The negated comparisons also turn away NaN. Pausing with speed 0 stops here and keeps
  // travelled_.
  if (finished_ || !(speed > 0.0f) || !(dt > 0.0f) || length <= 0.0f) return;
  travelled_ += static_cast<double>(speed) * dt;
  switch (mode_) {
    case Mode::Loop: travelled_ = std::fmod(travelled_, static_cast<double>(length)); break;
    // A cycle is there and back: with length 10, going from 19 by 3 gives 22, which wraps to 2.
    case Mode::PingPong: travelled_ = std::fmod(travelled_, 2.0 * length); break;
    case Mode::Once:
      if (travelled_ >= length) {
        travelled_ = length;
        finished_ = true;
      }
      break;
  }
  Place();
}

void PathMover::Update() { Advance(Time::Instance().DeltaTime()); }

}  // namespace eng

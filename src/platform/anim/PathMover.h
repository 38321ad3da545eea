#pragma once
// Moves its node along a path of waypoints at `speed` units per second of game
// time. `baseSpeed` is the speed to return to after a pause: set `speed` to 0 to
// stop the node where it is, and back to `baseSpeed` to go on from there.
//
// Waypoints are world positions with `worldSpace`, otherwise offsets from where
// the node stood (its local position) when it woke, so a template moves the same
// way wherever it is placed. Modes:
//   "loop"      after the last waypoint, on to the first and round again
//   "pingPong"  back and forth between the first and the last waypoint
//   "once"      to the last waypoint, then stop (IsFinished)
// The node is put on the first waypoint when it wakes. With `faceDirection` its
// +Z turns along the way (around the world up axis and pitch). A long frame carries
// the remainder past waypoints and turns, exactly as many small frames would.
//
// Bad data (an unknown mode, a non-finite speed) is logged and falls back to
// "loop" and 0. Fewer than two distinct waypoints: the node stays put.
// Main thread only.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace eng {

class PathMover : public Component {
 public:
  enum class Mode { Loop, PingPong, Once };

  std::vector<glm::vec3> waypoints;
  bool worldSpace = false;
  std::string mode = "loop";
  float speed = 1.0f;        // units per second; <= 0 stands still
  float baseSpeed = -1.0f;   // < 0: the speed the mover wakes with
  bool faceDirection = false;

  void VisitFields(FieldVisitor& v) override;

  // Replaces the path and starts again from its first waypoint; `mode` changes
  // take effect here too (and when the mover wakes).
  void SetWaypoints(std::vector<glm::vec3> points);
  // Back to the first waypoint (clears IsFinished).
  void Restart();
  void ResumeBaseSpeed() { speed = baseSpeed; }

  Mode GetMode() const { return mode_; }
  // Length of one pass: first to last waypoint (and back to the first in loop mode).
  float PathLength() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }
  // Distance travelled along the path from the first waypoint, within one pass.
  float GetDistance() const;
  // True while moving from the last waypoint towards the first (ping-pong).
  bool IsReturning() const;
  bool IsFinished() const { return finished_; }
  // The path point at `distance` along it (within [0, PathLength]), in the
  // waypoints' space.
  glm::vec3 PointAt(float distance) const;

  // Moves by `dt` game seconds (Update calls it).
  void Advance(float dt);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Rebuild();
  void Place();

  Mode mode_ = Mode::Loop;
  glm::vec3 origin_{0.0f};
  std::vector<glm::vec3> points_;   // the path, closed back to the start in loop mode
  std::vector<float> cumulative_;   // distance from the first point to each point
  double travelled_ = 0.0;          // within one cycle (a pass, or there and back)
  bool finished_ = false;
  bool awake_ = false;
};

}  // namespace eng

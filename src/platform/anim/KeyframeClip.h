#pragma once
// Key-frame clips: the local position, rotation, scale and active flag of nodes
// below an animated root, over time. A clip is a data file loaded by resource
// path ("Anims/Targets/Sway", JSON under assets/), cached, and immutable once
// loaded, so every player of it shares one copy.
//
//   { "loop": true,              // optional, default false (plays once, holds the last frame)
//     "length": 2.0,             // optional, default the time of the last key
//     "tracks": [
//       { "path": "Arm/Hand",    // child path from the animated root; "" or absent = the root
//         "property": "position",           // position | rotation | scale | active
//         "keys": [ { "time": 0, "value": [0, 0, 0], "ease": "InOutSine" },
//                   { "time": 1, "value": [0, 1, 0] } ] } ] }
//
// Values are local: position and scale [x, y, z], rotation Euler degrees
// [x, y, z] (interpolated per angle, so 0 -> 360 is a full turn), active true or
// false (held until the next key). "ease" (an easing name, default "Linear")
// shapes the way from that key to the next.
//
// Bad data is logged naming the file and the key; the broken part is left out
// (a bad key, a bad track), the rest of the clip plays. A missing or malformed
// file gives no clip (null), and players of it hold still. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/Easing.h"
#include "platform/core/Object.h"

namespace eng {

class Node;

enum class ClipProperty { Position, Rotation, Scale, Active };

struct ClipKey {
  float time = 0.0f;
  glm::vec3 value{0.0f};  // active: x is 1 or 0
  Ease ease = Ease::Linear;
};

struct ClipTrack {
  std::string path;
  ClipProperty property = ClipProperty::Position;
  std::vector<ClipKey> keys;  // ascending time, never empty

  // The value at clip time `t`: the first key's before it, the last key's after.
  glm::vec3 Sample(float t) const;
};

struct KeyframeClip {
  std::string source;  // resource path, for messages
  float length = 0.0f;
  bool loop = false;
  std::vector<ClipTrack> tracks;

  // The clip time shown at `stateTime` seconds into playing: wrapped into
  // [0, length) when looping, held at `length` otherwise.
  float ClipTime(float stateTime, bool looping) const;
};

// Cached by resource path; null (logged once) when the file is missing or broken.
std::shared_ptr<const KeyframeClip> LoadKeyframeClip(const std::string& resourcePath);
// The clip described by `data`; `source` names it in messages.
std::shared_ptr<KeyframeClip> ParseKeyframeClip(const nlohmann::json& data, const std::string& source);
// Forgets cached clips and state graphs (tests, content reloads).
void ClearAnimDataCache();

// A clip bound to the nodes of one animated tree: paths are looked up once, when
// bound; a path that names no node is logged and its track skipped.
class ClipBinding {
 public:
  void Bind(std::shared_ptr<const KeyframeClip> clip, Node* root);
  bool IsBound() const { return bound_; }
  const KeyframeClip* Clip() const { return clip_.get(); }
  // Puts every bound node in its pose at clip time `t`.
  void Apply(float t) const;

 private:
  struct Target {
    Handle<Node> node;
    const ClipTrack* track;
  };
  std::shared_ptr<const KeyframeClip> clip_;
  std::vector<Target> targets_;
  bool bound_ = false;
};

}  // namespace eng

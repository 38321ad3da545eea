#pragma once
// Plays key-frame clips (KeyframeClip.h) on its node's subtree, one at a time.
// Each clip of `clips` is a state named after its file ("Anims/Targets/Sway" is
// "Sway") with its own playback speed, kept across plays: setting every state's
// speed to 0 freezes whatever plays, and 1 lets it go on from where it stood.
//
// A clip that plays once stops at its end, holding its last frame; a looping
// one plays until Stop or another Play. Time advances in LateUpdate by the
// frame's game time x the state's speed.
//
// Missing clip files are logged when the player wakes and their states hold
// still; unknown state names are logged (once per name) and change nothing.
// Main thread only.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/KeyframeClip.h"
#include "platform/core/Component.h"

namespace eng {

class ClipPlayer : public Component {
 public:
  std::vector<std::string> clips;  // resource paths of the clips
  std::string clip;                // state played on waking ("" = the first)
  bool playOnAwake = true;

  void VisitFields(FieldVisitor& v) override;

  // Plays `state` from its start ("" = the default state). False (logged) when unknown.
  bool Play(std::string_view state = {});
  // Stops where it is; the pose stays.
  void Stop() { playing_ = false; }
  bool IsPlaying() const { return playing_; }
  bool IsPlaying(std::string_view state) const { return playing_ && GetCurrentName() == state; }
  // "" before anything played.
  std::string_view GetCurrentName() const;
  float GetTime() const { return time_; }
  // time / clip length, not wrapped (see StateAnimator.h).
  float GetNormalizedTime() const;

  std::size_t StateCount() const;
  // The playback speed of every state (>= 0; others are refused, logged).
  void SetSpeed(float speed);
  bool SetStateSpeed(std::string_view state, float speed);
  float GetStateSpeed(std::string_view state) const;  // 0 for an unknown state

  // One step of `dt` game seconds (LateUpdate calls it).
  void Advance(float dt);

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  struct State {
    std::string name;
    std::shared_ptr<const KeyframeClip> clip;
    float speed = 1.0f;
    ClipBinding binding;
  };
  void Ensure() const;
  int Find(std::string_view name) const;
  void Report(const std::string& what) const;

  std::vector<State> states_;
  bool loaded_ = false;
  int current_ = -1;
  float time_ = 0.0f;
  bool playing_ = false;
  bool poseDirty_ = false;
  mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace eng
